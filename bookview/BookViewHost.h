// What the windows both programs share (tabs, navigation bar, scroll panel, page-turn window, page
// painter, audio windows) ask of the program they are built into. Each program defines these
// functions once, beside its application object; the shared windows include none of its classes.
#pragma once
#include "book/PageNavigation.h"
#ifdef PAGORA_READER_BUILD
#include "book/ReaderBook.h"
using ProgramDocument = ReaderBookDocument;
using ProgramSection = ReaderBookSection;
using ProgramPage = ReaderBookPage;
// The half-page images of a page turn, and the picture of a page's image element.
using PageHalfImage = CKwXImage;
using ProgramPicture = CKwXImage;
#else
#include "book/BookDocument.h"
using ProgramDocument = BookDocument;
using ProgramSection = BookSection;
using ProgramPage = BookPage;
using PageHalfImage = CRasterImage;
using ProgramPicture = CRasterImage;
#endif

class CDC;
class CDialog;
class CMainWindowFrame;

// The program's one book.
ProgramDocument& ProgramBook();
// After a change of tracks, songs or lyrics: the authoring program marks its book modified, else
// closing drops the change without asking; the reader never writes its book and leaves it alone.
void ProgramMarkBookModified();
// The main window, or null before it is made and after it is gone.
CMainWindowFrame* ProgramMainWindow();
// The page the main window's canvas shows, and a page shown there in the program's own way (the
// authoring program flushes the shown page's edits first, the reader turns to it). The main
// window must exist.
PagePosition ProgramShownPage();
void ProgramShowPage(int nSection, int nPage);
// The canvas's painter: the background of its shown page in the section, onto the target. The
// canvas is the one the program gave its main window's scroll panel.
void ProgramPaintBook(CDialog& canvas, CDC* pTarget, int nSection);
// The folders the audio windows' add commands start in: the background music's, and the sample
// songs' for the music-box panel's first add. Empty leaves it to the system.
CString ProgramBackgroundMusicFolder();
CString ProgramSongSampleFolder();
