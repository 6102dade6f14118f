// A new book and its page geometry: the layout of each book type, the default pages of the five
// sections, the blank content page of each type and the routines that put text boxes on a page.
// Fonts are registered in the document passed in, never in another one. Written once for both
// programs' documents.
#pragma once
#include "book/BookDocument.h"

// Replaces the document's content by an empty book of that type. Returns 1.
template <class P>
int NewBook(BasicBookDocument<P>& doc, int nBookType);

// Single-page flag, page size and margins of the type, then the four layout rectangles. Another
// type keeps size and margins and recomputes the rectangles from them.
template <class P>
void SetBookGeometry(BasicBookDocument<P>& doc, int nBookType);

// The section's background and its default page(s); the document gives layout and font table.
template <class P>
void SectionDefaults(BasicBookDocument<P>& doc, BasicBookSection<P>& section, int nBookType,
                     int nSectionId);

// Fills a page with the elements of a new content page of the type.
template <class P>
void MakeBlankPage(BasicBookDocument<P>& doc, BasicBookPage<P>& page, int nBookType);

// Appends a blank page of the type.
template <class P>
void AppendPage(BasicBookDocument<P>& doc, BasicBookSection<P>& section, int nBookType);

// Inserts a blank page of the type after page nIndex; an index that names no page does nothing.
template <class P>
void InsertPageAfter(BasicBookDocument<P>& doc, BasicBookSection<P>& section, int nIndex,
                     int nBookType);

// Appends a text box holding one empty line (two leading spaces first when bIndent is set).
template <class P>
void AddBlankTextBox(BasicBookDocument<P>& doc, BasicBookPage<P>& page, int bCentered, int nSize,
                     int bIndent, int nWeight, int nStyle, const RECT& rc);

// Appends a text box holding two measured texts, each in its own size, weight and centring.
template <class P>
void AddTextBox(BasicBookDocument<P>& doc, BasicBookPage<P>& page, const CString& strText1,
                int nSize1, int bCentered1, int nWeight1, const CString& strText2, int nSize2,
                int bCentered2, int nWeight2, int nStyle, const RECT& rc);
