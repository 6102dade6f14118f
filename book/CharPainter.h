// How one character of a text box looks on a page: the editing box, the page-turn images and the
// reader all paint characters with these, so a character looks alike everywhere.
#pragma once
#include <windows.h>

#include <vector>

#include "book/CharItem.h"
#include "book/FontItem.h"

// Fill behind selected characters.
constexpr COLORREF SelectionColor = RGB(181, 203, 239);
// Pen of the line-end mark.
constexpr COLORREF LineEndMarkColor = RGB(132, 132, 132);

// The book's font and colour tables a character's indices refer to. Indices outside them paint
// in the first font and the first colour.
struct CharTables {
  const std::vector<FontItem>* pFonts = nullptr;
  const std::vector<COLORREF>* pColors = nullptr;
};

// Outline thickness of the hollow and shadow effects: thicker for larger fonts.
int EffectThickness(int nEffect, int nFontHeight);

// Where a character's glyph may leave pixels around its cell: outlines start left of the cell,
// slanted letters lean right and descenders reach below its bottom.
RECT GlyphReach(RECT rcCell);

// One character at its rectangle, in its font, colours and effect.
void DrawCharItem(const CharItem& item, HDC hdc, const CharTables& tables);

// The small return mark at the bottom left of a line end's rectangle.
void DrawLineEndMark(const RECT& rc, HDC hdc);

// Whether a box's line ends show their mark (the editor's pages) or nothing (the reader's).
enum class LineEndMarks { Shown, Hidden };

// Every character (kind 0) of a box, its rectangles moved by (x0, y0): selected ones on the
// selection colour, line ends as their mark or not at all. Characters whose glyphs cannot reach
// what the DC shows (its clipping region) are left out.
void DrawTextBox(const std::vector<CharItem>& chars, HDC hdc, int x0, int y0,
                 const CharTables& tables, LineEndMarks marks = LineEndMarks::Shown);
