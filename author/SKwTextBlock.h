// The characters of one text box and the operations that edit, select, format and lay them out.
// The box window turns input into these operations; the canvas fills the block from the page and
// writes its characters back. Coordinates are client coordinates of the box window.
//
// The block reaches the book only through its environment: the document (font and colour tables,
// modified flag), the current character format that typing copies and the caret loads, the scale
// and line pitch of the screen, and who shows the caret's format. Characters are measured on a
// memory DC, which measures like a DC of the canvas window.
//
// While the block lies on a canvas (`owner`), every change shows: what it changed is invalidated on
// the canvas (which does not clip its children, so this reaches the box above it too); a reflow
// has the canvas paint it at once.
#pragma once
#include <windows.h>

#include <vector>

#include "book/BookDocument.h"
#include "book/CharItem.h"
#include "book/CharPainter.h"
#include "platform/framework/Framework.h"

// One ruled line of a multi-line box: left of its first and right of its last character; a line
// without characters keeps {0, 0}.
struct SKwLineRegion
{
    int nStartX = 0;
    int nEndX = 0;
};

struct TextBlockEnv
{
    BookDocument* pDoc = nullptr;
    CharItem* pCurFormat = nullptr;
    float fScale = 1.0f;
    int nLinePitch = 25;
    // Shows the format the caret loaded (the editing toolbar); may be null.
    void (*pfnShowCharFormat)(const CharItem& format) = nullptr;
};

class SKwTextBlock
{
public:
    explicit SKwTextBlock(const TextBlockEnv& env) : m_env(env) {}

    HWND owner = nullptr; // the canvas window the box lies on, not owned
    RECT boxRect = {0, 0, 0, 0};
    int style = 0;
    RECT client = {0, 0, 0, 0};
    int section = 0;
    int pageIndex = 0;
    std::vector<CharItem> chars;
    std::vector<SKwLineRegion> lineRegions;

    void SetText(int nStyle, const std::vector<CharItem>& text, int nSection, int nPageIndex,
                 const RECT& rcClient);
    // Characters, selection and line-end marks, the box's top-left corner at (x0, y0) of the DC.
    void PaintText(HDC hdc, int x0, int y0) const;

    // The character before which a click at the point puts the caret; the point moves to its
    // top-left corner. False (and index 0) when the text is empty.
    bool HitTest(POINT& pt, size_t& nIndex) const;
    void SetCaretToChar(size_t nIndex, POINT& pt, bool bUpdatePoint);

    void MoveCaretLeft(POINT& pt);
    void MoveCaretRight(POINT& pt);
    void MoveCaretUp(POINT& pt);
    void MoveCaretDown(POINT& pt);
    void MoveCaretToLineEnd(POINT& pt);
    void MoveCaretToTextEnd(POINT& pt);

    // Typed or pasted characters, never selected, at the caret. An insertion that would push
    // text out of the box is refused whole with a beep: text and caret stay. False then.
    bool InsertChar(POINT& pt, CharItem record);
    bool InsertText(POINT& pt, const CString& strText);
    void DeleteSelection(POINT& pt);
    void DeleteBackward(POINT& pt);
    void DeleteForward(POINT& pt);

    void ExtendSelection(POINT anchor, POINT pt);
    void ClearSelection();
    bool HasSelection() const;
    void ToggleSelectAll();
    CString GetSelectedText() const;

    void SetSelectionFont(POINT& pt, int nFont);
    void SetSelectionEffect(int nEffect);
    void SetSelectionColor(int nColor);
    void SetSelectionOutlineColor(int nColor);
    void SetParagraphCentred(POINT& pt, int bCentred);

    // Replaces the text by the string in the box's format; what did not fit goes to `strRest`.
    void FillFromText(const CString& strText, CString& strRest);

    // Lays out from the paragraph holding `nStart`; FALSE when the text was cut.
    BOOL ReflowTextBox(size_t nStart);

private:
    std::vector<SKwLineRegion> BuildLineRegions() const;
    // The placed characters whose rectangles changed, and always the one at `nStart`, at their
    // old and new places; `oldRects` holds the rectangles from `nFirst` on before the pass.
    void InvalidateMovedChars(size_t nStart, size_t nFirst, size_t nPlacedEnd,
                              const std::vector<RECT>& oldRects) const;
    // What the old line spans covered beyond the new ones, from line `k` on.
    void InvalidateChangedLines(int k, const std::vector<SKwLineRegion>& newRegions,
                                const std::vector<SKwLineRegion>& oldRegions) const;
    // Invalidates on the canvas wherever the character's glyph may have left pixels.
    void InvalidateCharRect(RECT rc) const;
    void InvalidateAround(size_t nIndex) const;
    CharTables Tables() const;
    size_t ParagraphStart(size_t nIndex) const;
    SIZE Measure(const CharItem& item) const;
    // The format of the text's final line end: the box's own (the default font of size 16 when
    // the text has no line end to tell it).
    CharItem BoxFormat() const;
    // A line end in the character's format, measured.
    CharItem LineEndLike(CharItem format) const;
    void MarkModified();
    // Keeps the edited characters and marks the book when they all fit the box; otherwise the
    // characters become `before` again and the user hears a beep. True when kept.
    bool KeepIfFits(std::vector<CharItem> before);
    size_t LastIndex() const { return chars.size() - 1; }

    TextBlockEnv m_env;
};

// The line end a block makes for itself (a fresh or emptied text).
CharItem FreshLineEnd();

// The parts of a ruled line's old span [start, end) that its new span no longer covers and that
// must be cleared, as x ranges. Nothing when the old line was empty or the spans are equal.
std::vector<SKwLineRegion> StaleLineSpans(const SKwLineRegion& now, const SKwLineRegion& before);
