// One character of a text box. Text boxes are vectors of these; the font and colour fields are
// indices into the document's tables, so the same run of formatting costs no more than an int.
#pragma once
#include <windows.h>

// Values of CharItem::nEffect.
struct TextEffect
{
    enum : int { Normal = 0, Hollow = 1, Shadow = 2 };
};

struct CharItem
{
    int nKind = 0;            // 0 = a character; other kinds carry no character in the book file
    int nEffect = TextEffect::Normal;
    wchar_t ch = 0;           // '\n' ends a line
    int nFont = 0;            // index into BookDocument::arrFonts
    int nColor = 0;           // index into BookDocument::arrColors (text colour)
    int nOutlineColor = 0;    // index into BookDocument::arrColors (outline colour)
    int nReserved1 = -1;      // carried through the book file unchanged
    int bCentered = 0;        // the line is centred
    int bSelected = 0;        // editor state, never stored
    RECT rcBox = {0, 0, 0, 0}; // laid-out box relative to the text box, never stored
    int nReserved2 = 0;       // carried through the book file unchanged
};
