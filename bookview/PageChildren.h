// The child windows a page area makes for a shown page, in both programs: the catalog page's links
// and the Flash windows of a Flash collection's content page. The page area owns the objects and
// destroys them when the page changes.
#pragma once
#include <vector>

#include "bookview/BookViewHost.h"
#include "bookview/SKwPageChild.h"

class CWnd;
class CKwAudioEditDlg;

// Flash window n of a page is child 3224 + n.
constexpr UINT kFlashFirstId = 3224;

// Destroys the windows of one kind of page child and empties the list.
void DestroyPageChildWindows(std::vector<SKwPageChild>& children);
// One link per line of the catalog page's text, in the catalog font (size 16, added to the book's
// font table when missing).
void BuildCatalogLinks(CWnd* pParent, const ProgramPage& page, ProgramDocument& doc,
                       int nLinePitch, std::vector<SKwPageChild>& links);
// A Flash window for each Flash rectangle of the page, with the movie of its working copy; the
// count numbers their child ids and grows with each.
void BuildFlashWindows(CWnd* pParent, const ProgramPage& page, std::vector<SKwPageChild>& flashes,
                       int& nCount);
// Stops each movie, clears it and destroys the windows; the count restarts at 0.
void DestroyFlashWindows(std::vector<SKwPageChild>& flashes, int& nCount);
// A music box's panel on a content page: over both text areas (from the left area's top-left to
// the right area's right edge, the left area's height), animating and shown. Nothing without its
// window.
void ShowMusicBoxOverText(CKwAudioEditDlg& panel, const ProgramDocument& doc);
// Off any other page: the animation stopped and the panel hidden.
void HideMusicBox(CKwAudioEditDlg& panel);
