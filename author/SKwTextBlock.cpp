#include "author/SKwTextBlock.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "book/BookPage.h"
#include "book/BookText.h"
#include "book/TextBoxLayout.h"

namespace {

bool IsLineEnd(const CharItem& item) { return item.ch == L'\n'; }

// A paragraph ends at a line end and at any item that is not a character.
bool EndsParagraph(const CharItem& item) { return IsLineEnd(item) || item.nKind != 0; }

POINT TopLeft(const CharItem& item) { return POINT{item.rcBox.left, item.rcBox.top}; }

wchar_t StoredChar(wchar_t ch) { return ch == L'\r' ? L'\n' : ch; }

// A DC of the canvas for a run of direct paints.
class CanvasDC {
 public:
  explicit CanvasDC(HWND hWnd) : m_hWnd(hWnd), m_hdc(GetDC(hWnd)) {}
  ~CanvasDC() { ReleaseDC(m_hWnd, m_hdc); }
  CanvasDC(const CanvasDC&) = delete;
  CanvasDC& operator=(const CanvasDC&) = delete;
  operator HDC() const { return m_hdc; }

 private:
  HWND m_hWnd;
  HDC m_hdc;
};

}  // namespace

std::vector<SKwLineRegion> StaleLineSpans(const SKwLineRegion& now, const SKwLineRegion& before) {
  const int ns = now.nStartX, ne = now.nEndX, os = before.nStartX, oe = before.nEndX;
  if (os == oe || (ns == os && ne == oe)) return {};
  const bool bApart = (ns <= os && ne <= os) || (ns >= oe && ne >= oe);
  if (ns == ne || bApart) return {before};
  if (ns <= os) return ne < oe ? std::vector<SKwLineRegion>{{ne, oe}} : std::vector<SKwLineRegion>{};
  if (ne <= oe) return {{os, ns}, {ne, oe}};
  return ns <= oe ? std::vector<SKwLineRegion>{{os, ns}} : std::vector<SKwLineRegion>{};
}

CharItem FreshLineEnd() {
  CharItem item;
  item.ch = L'\n';
  item.rcBox = RECT{0, 0, 16, 16};
  return item;
}

void SKwTextBlock::SetText(int nStyle, const std::vector<CharItem>& text, int nSection,
                           int nPageIndex, const RECT& rcClient) {
  style = nStyle;
  chars = text;
  section = nSection;
  pageIndex = nPageIndex;
  client = rcClient;
  lineRegions = BuildLineRegions();
  // The canvas paints the page it builds: this first layout paints nothing of its own.
  const HWND hCanvas = std::exchange(owner, nullptr);
  ReflowTextBox(0);
  owner = hCanvas;
}

void SKwTextBlock::PaintText(HDC hdc, int x0, int y0) const {
  DrawTextBox(chars, hdc, x0, y0, Tables());
}

std::vector<SKwLineRegion> SKwTextBlock::BuildLineRegions() const {
  std::vector<SKwLineRegion> regions;
  if (style == TextBoxStyle::SingleLine) return regions;
  for (int y = client.top + m_env.nLinePitch; y < client.bottom; y += m_env.nLinePitch)
    regions.push_back(SKwLineRegion{});
  return regions;
}

size_t SKwTextBlock::ParagraphStart(size_t nIndex) const {
  for (size_t j = std::min(nIndex, chars.size()); j > 0; --j)
    if (EndsParagraph(chars[j - 1])) return j;
  return 0;
}

BOOL SKwTextBlock::ReflowTextBox(size_t nStart) {
  std::vector<SKwLineRegion> regions = BuildLineRegions();
  const size_t nFirst = ParagraphStart(nStart);
  const int nBoxHeight = client.bottom - client.top;
  // A paragraph after a line end starts one advance below it: its line is the first to repaint.
  int k = 0;
  if (nFirst > 0) {
    const int nBottom = chars[nFirst - 1].rcBox.bottom +
                        TextLineMetricsFor(style, nBoxHeight, m_env.fScale).nAdvance;
    k = (nBottom - 1) / m_env.nLinePitch;
  }
  std::vector<RECT> oldRects;
  for (size_t i = nFirst; i < chars.size(); ++i) oldRects.push_back(chars[i].rcBox);
  const TextPlacement placement = PlaceTextLines(chars, nFirst, style, client.right - client.left,
                                                 nBoxHeight, m_env.fScale);
  InvalidateMovedChars(nStart, nFirst, placement.nPlacedEnd, oldRects);
  if (placement.bFits) {
    for (const PlacedTextLine& line : placement.lines) {
      // A box no taller than one pitch has no region for its line.
      const int r = (line.nBottom - 2) / m_env.nLinePitch;
      if (r < 0 || static_cast<size_t>(r) >= regions.size()) continue;
      regions[static_cast<size_t>(r)] = SKwLineRegion{line.nStartX, line.nEndX};
    }
    if (style != TextBoxStyle::SingleLine) InvalidateChangedLines(k, regions, lineRegions);
    lineRegions = regions;
  }
  // Shown at once, as the canvas paints its page: a letter's glyph reaches beyond its cell, into
  // its neighbours', left of the box and below its line, and only the whole painting draws all
  // of it.
  if (owner) UpdateWindow(owner);
  return placement.bFits ? TRUE : FALSE;
}

void SKwTextBlock::InvalidateMovedChars(size_t nStart, size_t nFirst, size_t nPlacedEnd,
                                        const std::vector<RECT>& oldRects) const {
  for (size_t i = nFirst; i < nPlacedEnd; ++i) {
    const RECT& rcNew = chars[i].rcBox;
    const RECT& rcOld = oldRects[i - nFirst];
    if (EqualRect(&rcNew, &rcOld) && i != nStart) continue;
    InvalidateCharRect(rcNew);
    InvalidateCharRect(rcOld);
  }
}

void SKwTextBlock::InvalidateChangedLines(int k, const std::vector<SKwLineRegion>& newRegions,
                                          const std::vector<SKwLineRegion>& oldRegions) const {
  const int nPitch = m_env.nLinePitch;
  for (size_t a = static_cast<size_t>(std::max(k, 0)); a < newRegions.size(); ++a) {
    if (a >= oldRegions.size()) break;
    const int y1 = static_cast<int>(a) * nPitch + 1;
    const int y2 = (static_cast<int>(a) + 1) * nPitch - 1;
    for (const SKwLineRegion& span : StaleLineSpans(newRegions[a], oldRegions[a]))
      InvalidateCharRect(RECT{span.nStartX, y1, span.nEndX, y2});
  }
}

void SKwTextBlock::InvalidateCharRect(RECT rc) const {
  if (!owner) return;
  rc = GlyphReach(rc);
  OffsetRect(&rc, boxRect.left, boxRect.top);
  InvalidateRect(owner, &rc, TRUE);
}

CharTables SKwTextBlock::Tables() const {
  return CharTables{&m_env.pDoc->arrFonts, &m_env.pDoc->arrColors};
}

bool SKwTextBlock::HitTest(POINT& pt, size_t& nIndex) const {
  nIndex = 0;
  if (chars.empty()) return false;
  size_t nCandidate = chars.size();
  int nLineBottom = 0;
  bool bLineFound = false;
  for (size_t i = 0; i < chars.size() && !bLineFound; ++i) {
    const RECT& rc = chars[i].rcBox;
    if (rc.left < client.left || rc.left > client.right) continue;
    nCandidate = i;
    nLineBottom = rc.bottom;
    bLineFound = rc.bottom - 1 > pt.y;
  }
  // Nothing starts inside the box (a centred line wider than a very narrow box): the last
  // character is the one that always exists.
  if (nCandidate == chars.size()) nCandidate = LastIndex();
  for (size_t i = nCandidate; i < chars.size(); ++i) {
    const RECT& rc = chars[i].rcBox;
    if (rc.bottom - 2 > nLineBottom) break;
    nCandidate = i;
    if (rc.right - 1 > pt.x) break;
  }
  nIndex = nCandidate;
  pt = TopLeft(chars[nIndex]);
  return true;
}

void SKwTextBlock::SetCaretToChar(size_t nIndex, POINT& pt, bool bUpdatePoint) {
  if (chars.empty()) return;
  nIndex = std::min(nIndex, LastIndex());
  if (chars[nIndex].nKind != 0) return;
  if (bUpdatePoint) pt = TopLeft(chars[nIndex]);
  const bool bOwnFormat = nIndex == 0 || IsLineEnd(chars[nIndex - 1]);
  *m_env.pCurFormat = chars[bOwnFormat ? nIndex : nIndex - 1];
  if (m_env.pfnShowCharFormat) m_env.pfnShowCharFormat(*m_env.pCurFormat);
}

void SKwTextBlock::MoveCaretLeft(POINT& pt) {
  size_t c = 0;
  if (HitTest(pt, c) && c > 0) SetCaretToChar(c - 1, pt, true);
}

void SKwTextBlock::MoveCaretRight(POINT& pt) {
  size_t c = 0;
  if (HitTest(pt, c) && c + 1 < chars.size()) SetCaretToChar(c + 1, pt, true);
}

void SKwTextBlock::MoveCaretToLineEnd(POINT& pt) {
  size_t c = 0;
  if (!HitTest(pt, c)) return;
  while (c < LastIndex() && !IsLineEnd(chars[c])) ++c;
  SetCaretToChar(c, pt, true);
}

void SKwTextBlock::MoveCaretToTextEnd(POINT& pt) {
  if (!chars.empty()) SetCaretToChar(LastIndex(), pt, true);
}

void SKwTextBlock::MoveCaretUp(POINT& pt) {
  size_t c = 0;
  if (!HitTest(pt, c)) return;
  while (c > 0 && chars[c - 1].rcBox.bottom == chars[c].rcBox.bottom) --c;
  if (c == 0) return;
  pt.y = chars[c - 1].rcBox.top;
  HitTest(pt, c);
  SetCaretToChar(c, pt, true);
}

void SKwTextBlock::MoveCaretDown(POINT& pt) {
  size_t c = 0;
  if (!HitTest(pt, c)) return;
  for (size_t i = c + 1; i < chars.size(); ++i) {
    if (chars[i].rcBox.bottom == chars[i - 1].rcBox.bottom) continue;
    pt.y = chars[i].rcBox.top;
    HitTest(pt, c);
    SetCaretToChar(c, pt, true);
    return;
  }
}

bool SKwTextBlock::InsertChar(POINT& pt, CharItem record) {
  std::vector<CharItem> before = chars;
  size_t c = 0;
  // The caret stays where it is when the insertion is refused.
  POINT at = pt;
  // An empty text (possible from a book file) takes the character at index 0.
  if (HitTest(at, c)) {
    const int nWidth = record.rcBox.right - record.rcBox.left;
    record.rcBox.left = chars[c].rcBox.left;
    record.rcBox.right = record.rcBox.left + nWidth;
  }
  // The format may come from a selected character; what is typed is not selected.
  record.bSelected = 0;
  if (record.ch == L'\r') {
    record.ch = L'\n';
    // Enter at a paragraph's end gives its line end the current format.
    if (c < chars.size() && IsLineEnd(chars[c])) chars[c] = record;
  }
  chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(c), record);
  if (!KeepIfFits(std::move(before))) return false;
  ReflowTextBox(c);
  SetCaretToChar(c + 1 < chars.size() ? c + 1 : c, pt, true);
  return true;
}

bool SKwTextBlock::InsertText(POINT& pt, const CString& strText) {
  std::vector<CharItem> before = chars;
  size_t c = 0;
  // The caret stays where it is when the insertion is refused.
  POINT at = pt;
  HitTest(at, c);
  const size_t nLength = static_cast<size_t>(strText.GetLength());
  for (size_t i = 0; i < nLength; ++i) {
    CharItem record = *m_env.pCurFormat;
    record.ch = StoredChar(strText[static_cast<int>(i)]);
    record.bSelected = 0;
    const SIZE size = Measure(record);
    record.rcBox = RECT{0, 0, size.cx, size.cy};
    chars.insert(chars.begin() + static_cast<std::ptrdiff_t>(c + i), record);
  }
  if (!KeepIfFits(std::move(before))) return false;
  ReflowTextBox(c);
  SetCaretToChar(c + nLength, pt, true);
  return true;
}

bool SKwTextBlock::KeepIfFits(std::vector<CharItem> before) {
  // Laid out on a copy: the layout cuts what does not fit, and nothing the user wrote is cut.
  std::vector<CharItem> trial = chars;
  if (PlaceTextLines(trial, 0, style, client.right - client.left, client.bottom - client.top,
                     m_env.fScale)
          .bFits) {
    MarkModified();
    return true;
  }
  chars = std::move(before);
  MessageBeep(MB_OK);
  return false;
}

void SKwTextBlock::DeleteSelection(POINT& pt) {
  size_t c = 0;
  // Without a selection the caret stays where it is.
  POINT at = pt;
  HitTest(at, c);
  bool bDeleted = false;
  CharItem lastDeleted;
  for (size_t i = chars.size(); i > 0; --i) {
    if (!chars[i - 1].bSelected) continue;
    InvalidateCharRect(chars[i - 1].rcBox);
    if (!bDeleted) lastDeleted = chars[i - 1];
    chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(i - 1));
    c = i - 1;
    bDeleted = true;
  }
  if (!bDeleted) return;
  MarkModified();
  // An emptied box keeps its own format in its line end, so what is typed or pasted next looks
  // as the text did (a cover's centred title stays centred and of its size).
  if (chars.empty()) chars.push_back(LineEndLike(lastDeleted));
  ReflowTextBox(0);
  SetCaretToChar(c, pt, true);
}

CharItem SKwTextBlock::LineEndLike(CharItem format) const {
  format.ch = L'\n';
  format.nKind = 0;
  format.bSelected = 0;
  const SIZE size = Measure(format);
  format.rcBox = RECT{0, 0, size.cx, size.cy};
  return format;
}

void SKwTextBlock::DeleteBackward(POINT& pt) {
  MarkModified();
  size_t c = 0;
  HitTest(pt, c);
  if (c == 0 || chars.size() < 2) return;
  chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(c - 1));
  ReflowTextBox(c - 1);
  SetCaretToChar(c - 1, pt, true);
  InvalidateAround(c - 1);
}

void SKwTextBlock::DeleteForward(POINT& pt) {
  MarkModified();
  size_t c = 0;
  // The final line end is never deleted this way.
  if (!HitTest(pt, c) || c == LastIndex()) return;
  chars.erase(chars.begin() + static_cast<std::ptrdiff_t>(c));
  ReflowTextBox(c);
  SetCaretToChar(c, pt, true);
  InvalidateAround(c);
}

// The character that took the deleted one's place, with room for the one that went.
void SKwTextBlock::InvalidateAround(size_t nIndex) const {
  if (nIndex >= chars.size()) return;
  RECT rc = chars[nIndex].rcBox;
  InflateRect(&rc, rc.right - rc.left, 1);
  InvalidateCharRect(rc);
}

void SKwTextBlock::ExtendSelection(POINT anchor, POINT pt) {
  size_t a = 0;
  size_t b = 0;
  if (!HitTest(anchor, a) || !HitTest(pt, b) || a == b) return;
  // Only adds: dragging back over selected characters keeps them selected. Painted at once, as
  // the pointer moves; a line end shows as text here, without its mark.
  std::unique_ptr<CanvasDC> dc;
  if (owner) dc = std::make_unique<CanvasDC>(owner);
  for (size_t i = std::min(a, b); i < std::max(a, b); ++i) {
    chars[i].bSelected = 1;
    if (!dc || chars[i].nKind != 0) continue;
    CharItem placed = chars[i];
    OffsetRect(&placed.rcBox, boxRect.left, boxRect.top);
    HBRUSH hBrush = CreateSolidBrush(SelectionColor);
    FillRect(*dc, &placed.rcBox, hBrush);
    DeleteObject(hBrush);
    SetBkMode(*dc, TRANSPARENT);
    DrawCharItem(placed, *dc, Tables());
  }
}

void SKwTextBlock::ClearSelection() {
  for (CharItem& item : chars) {
    if (!item.bSelected) continue;
    item.bSelected = 0;
    InvalidateCharRect(item.rcBox);
  }
}

bool SKwTextBlock::HasSelection() const {
  return std::any_of(chars.begin(), chars.end(),
                     [](const CharItem& item) { return item.bSelected != 0; });
}

void SKwTextBlock::ToggleSelectAll() {
  for (CharItem& item : chars) {
    item.bSelected = !item.bSelected;
    InvalidateCharRect(item.rcBox);
  }
}

CString SKwTextBlock::GetSelectedText() const {
  CString strText;
  for (const CharItem& item : chars)
    if (item.bSelected) strText += item.ch;
  return strText;
}

void SKwTextBlock::SetSelectionEffect(int nEffect) {
  m_env.pCurFormat->nEffect = nEffect;
  for (CharItem& item : chars)
    if (item.bSelected) {
      item.nEffect = nEffect;
      InvalidateCharRect(item.rcBox);
      MarkModified();
    }
}

void SKwTextBlock::SetSelectionColor(int nColor) {
  m_env.pCurFormat->nColor = nColor;
  for (CharItem& item : chars)
    if (item.bSelected) {
      item.nColor = nColor;
      InvalidateCharRect(item.rcBox);
      MarkModified();
    }
}

void SKwTextBlock::SetSelectionOutlineColor(int nColor) {
  m_env.pCurFormat->nOutlineColor = nColor;
  for (CharItem& item : chars)
    if (item.bSelected) {
      item.nOutlineColor = nColor;
      InvalidateCharRect(item.rcBox);
      MarkModified();
    }
}

void SKwTextBlock::SetSelectionFont(POINT& pt, int nFont) {
  m_env.pCurFormat->nFont = nFont;
  size_t c = 0;
  if (!HitTest(pt, c)) return;
  // Without a selection the next line end still takes the font's height: the caret shows it.
  if (c < LastIndex() && IsLineEnd(chars[c + 1])) {
    RECT& rc = chars[c + 1].rcBox;
    rc.top = chars[c].rcBox.top;
    rc.bottom = rc.top + FontOfTable(m_env.pDoc->arrFonts, nFont).nHeight;
  }
  bool bChanged = false;
  for (CharItem& item : chars) {
    if (!item.bSelected) continue;
    item.nFont = nFont;
    const SIZE size = Measure(item);
    item.rcBox.right = item.rcBox.left + size.cx;
    item.rcBox.bottom = item.rcBox.top + size.cy;
    MarkModified();
    bChanged = true;
  }
  ReflowTextBox(0);
  if (bChanged) SetCaretToChar(c, pt, true);
}

void SKwTextBlock::SetParagraphCentred(POINT& pt, int bCentred) {
  MarkModified();
  m_env.pCurFormat->bCentered = bCentred;
  size_t c = 0;
  if (!HitTest(pt, c)) return;
  size_t nStart = c;
  while (nStart > 0 && !IsLineEnd(chars[nStart - 1])) --nStart;
  for (size_t i = nStart; i < chars.size(); ++i) {
    chars[i].bCentered = bCentred;
    if (IsLineEnd(chars[i])) break;
  }
  ReflowTextBox(nStart);
  pt = TopLeft(chars[std::min(c, LastIndex())]);
}

void SKwTextBlock::FillFromText(const CString& strText, CString& strRest) {
  const CharItem format = BoxFormat();
  chars.assign(1, LineEndLike(format));
  for (int i = 0; i < strText.GetLength(); ++i) {
    CharItem record = format;
    record.ch = StoredChar(strText[i]);
    const SIZE size = Measure(record);
    record.rcBox = RECT{0, 0, size.cx, size.cy};
    chars.insert(chars.end() - 1, record);
  }
  strRest.Empty();
  if (ReflowTextBox(0)) return;
  // The block keeps n characters, its appended line end among them.
  const int nKept = static_cast<int>(chars.size());
  strRest = strText.Right(strText.GetLength() - nKept + 1);
}

CharItem SKwTextBlock::BoxFormat() const {
  // A text that ends as every text the program makes keeps the box's format in its line end.
  if (!chars.empty() && IsLineEnd(chars.back()) && chars.back().nKind == 0) {
    CharItem format = chars.back();
    format.bSelected = 0;
    return format;
  }
  CharItem format = FreshLineEnd();
  format.nFont = FindOrAddSizedFont(*m_env.pDoc, 16, 400);
  return format;
}

SIZE SKwTextBlock::Measure(const CharItem& item) const {
  HDC hdc = CreateCompatibleDC(nullptr);
  const SIZE size = MeasureCharItem(hdc, m_env.pDoc->arrFonts, item);
  DeleteDC(hdc);
  return size;
}

void SKwTextBlock::MarkModified() { m_env.pDoc->bModified = 1; }
