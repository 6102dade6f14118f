/*
 * Turns keyboard, mouse and clipboard input into operations on m_block, the text block that holds
 * and lays out the characters. m_ptCaret is passed to the block, which moves it. Handlers that
 * edit or move hide the system caret first and show it again last, since its height and row come
 * from the application's current format, which the block shares. The canvas paints the characters
 * through PaintOnCanvas, while the window itself paints just a frame. Page turns and document
 * commands are posted to the canvas.
 */
#include "author/CKwTextEditWnd.h"

#include <cstring>

#include "author/CPagoraApp.h"
#include "author/CPagoraAreaDlg.h"
#include "author/CPagoraDlg.h"
#include "book/TextBoxLayout.h"
#include "book/TextConversion.h"
#include "resources/author/resource.h"

namespace {

// GetKeyState sets the high bit of a SHORT for a held key, which makes the value negative.
bool KeyHeld(int nVirtKey) { return ::GetKeyState(nVirtKey) < 0; }

// Ctrl+A, C, N, O, P, R, S, V, X and Escape: their keys are commands or nothing, never text;
// and NUL.
bool IsIgnoredCharCode(UINT nChar) {
  // Ctrl with a letter arrives as the letter's place in the alphabet: Ctrl+S is 19. Tab (9) and
  // Enter (13) are not listed and so go in as characters.
  switch (nChar) {
    case 0:  // a NUL would end the book's text where it stands
    case 1: case 3: case 14: case 15: case 16: case 18: case 19: case 22: case 24: case 27:
      return true;
    default:
      return false;
  }
}

void ShowFormatOnToolBar(const CharItem& format) {
  if (CPagoraDlg* pMain = GetPagoraApp().pMainDlg) pMain->ShowCharFormat(format);
}

// The document and current format are passed as pointers, so the block works on the application's
// own objects. Scale and line pitch are copied as they stand when the box is constructed.
TextBlockEnv ApplicationTextEnv() {
  CPagoraApp& app = GetPagoraApp();
  TextBlockEnv env;
  env.pDoc = &app.doc;
  env.pCurFormat = &app.curFormat;
  env.fScale = app.fScale;
  env.nLinePitch = app.nLinePitch;
  env.pfnShowCharFormat = &ShowFormatOnToolBar;
  return env;
}

// The clipboard's text block as ANSI text; a block that cannot be locked gives nothing.
CString ClipboardText() {
  CString strText;
  // The caller must have the clipboard open. The handle stays the clipboard's property, so it is
  // unlocked but not freed.
  HANDLE hData = ::GetClipboardData(CF_TEXT);
  if (!hData) return strText;
  if (const char* pszText = static_cast<const char*>(::GlobalLock(hData))) {
    // The block's size bounds the read, in case the data has no terminating zero.
    CKwTextEditWnd::MultiByteToString(pszText, ::GlobalSize(hData), strText);
    ::GlobalUnlock(hData);
  }
  return strText;
}

// The text as zero-terminated ANSI bytes (the code page paste reads with) in a new global block.
HGLOBAL AnsiTextBlock(const CString& strText) {
  const int nBytes = WideToMultiByteSize(strText, -1);
  if (nBytes <= 0) return nullptr;
  HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<SIZE_T>(nBytes));
  if (!hBlock) return nullptr;
  char* pBytes = static_cast<char*>(::GlobalLock(hBlock));
  if (!pBytes) {
    ::GlobalFree(hBlock);
    return nullptr;
  }
  WideToMultiByte(strText, -1, nBytes, pBytes);
  ::GlobalUnlock(hBlock);
  return hBlock;
}

// The null brush leaves the inside untouched and the transparent mode leaves the gaps between dots
// clear. The old pen goes back before the new one is deleted, because GDI does not delete a
// selected pen.
void DrawBoxFrame(HDC hdc, const RECT& rc) {
  HPEN hPen = ::CreatePen(PS_DOT, 1, RGB(173, 173, 173));
  HGDIOBJ hOldPen = ::SelectObject(hdc, hPen);
  HGDIOBJ hOldBrush = ::SelectObject(hdc, ::GetStockObject(NULL_BRUSH));
  const int nOldMode = ::SetBkMode(hdc, TRANSPARENT);
  ::Rectangle(hdc, rc.left, rc.top, rc.right, rc.bottom);
  ::SetBkMode(hdc, nOldMode);
  ::SelectObject(hdc, hOldBrush);
  ::SelectObject(hdc, hOldPen);
  ::DeleteObject(hPen);
}

}  // namespace

IMPLEMENT_DYNAMIC(CKwTextEditWnd, CWnd)

BEGIN_MESSAGE_MAP(CKwTextEditWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_GETDLGCODE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_CONTEXTMENU()
  ON_WM_ERASEBKGND()
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_COMMAND(ID_EDIT_CUT, &CKwTextEditWnd::OnEditCut)
  ON_COMMAND(ID_EDIT_COPY, &CKwTextEditWnd::OnEditCopy)
  ON_COMMAND(ID_EDIT_PASTE, &CKwTextEditWnd::OnEditPaste)
  ON_COMMAND(ID_EDIT_DELETE, &CKwTextEditWnd::OnEditDelete)
  ON_COMMAND(ID_EDIT_SELECTALL, &CKwTextEditWnd::OnEditSelectAll)
END_MESSAGE_MAP()

CKwTextEditWnd::CKwTextEditWnd() : m_block(ApplicationTextEnv()) {}

CKwTextEditWnd::~CKwTextEditWnd() { ::DestroyCaret(); }

BOOL CKwTextEditWnd::PreCreateWindow(CREATESTRUCTW& cs) {
  cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                     ::LoadCursorW(nullptr, IDC_IBEAM),
                                     reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), nullptr);
  return CWnd::PreCreateWindow(cs);
}

void CKwTextEditWnd::SetTextBox(int nStyle, const std::vector<CharItem>& text, int nSection,
                                int nPageIndex) {
  m_bFramed = nStyle == TextBoxStyle::SingleLine || nStyle == TextBoxStyle::MultiLine;
  m_nStyle = nStyle;
  m_nSection = nSection;
  m_nPageIndex = nPageIndex;
  CRect rc;
  // The block is laid out against the client area as it is now, so the window needs its size
  // before this call.
  GetClientRect(&rc);
  m_block.SetText(nStyle, text, nSection, nPageIndex, rc);
}

void CKwTextEditWnd::MoveCaretToEnd() {
  m_block.MoveCaretToTextEnd(m_ptCaret);
  ShowEditCaret(TRUE);
}

// The caret is created anew each time because its height follows the current format: a box from 20
// to 44 gives a caret 24 high at y 20. Only x comes from m_ptCaret, so the format's box must
// already belong to the caret's line.
void CKwTextEditWnd::ShowEditCaret(BOOL bShow) {
  if (!HasFocus()) return;
  const RECT& rcFormat = GetPagoraApp().curFormat.rcBox;
  if (bShow) {
    ::DestroyCaret();
    ::CreateCaret(m_hWnd, nullptr, 1, rcFormat.bottom - rcFormat.top);
    ::ShowCaret(m_hWnd);
  } else {
    ::HideCaret(m_hWnd);
    ::DestroyCaret();
  }
  ::SetCaretPos(m_ptCaret.x, rcFormat.top);
}

// Returns the number of characters plus one for a terminator: "abc" gives 4, and empty or
// unconvertible text gives 1.
int CKwTextEditWnd::MultiByteToString(const char* pszText, size_t nMaxBytes, CString& strOut) {
  strOut.Empty();
  const int nBytes = static_cast<int>(strnlen(pszText, nMaxBytes));
  if (nBytes == 0) return 1;
  // The first call only counts. The byte length is explicit, so no terminator is counted, and a
  // double-byte character counts as one.
  const int nChars = ::MultiByteToWideChar(CP_ACP, 0, pszText, nBytes, nullptr, 0);
  if (nChars <= 0) return 1;
  std::vector<wchar_t> buffer(static_cast<size_t>(nChars));
  ::MultiByteToWideChar(CP_ACP, 0, pszText, nBytes, buffer.data(), nChars);
  strOut = CString(buffer.data(), nChars);
  return nChars + 1;
}

LRESULT CKwTextEditWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The message map has no WM_CHAR entry, so characters arrive here; returning 0 ends their
  // handling.
  if (message == WM_CHAR) {
    OnChar(static_cast<UINT>(wParam));
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CKwTextEditWnd::OnChar(UINT nChar) {
  ShowEditCaret(FALSE);
  if (nChar == VK_BACK) {
    // With a selection this takes the character before it too.
    m_block.DeleteSelection(m_ptCaret);
    m_block.DeleteBackward(m_ptCaret);
  } else if (!IsIgnoredCharCode(nChar)) {
    m_block.DeleteSelection(m_ptCaret);
    CPagoraApp& app = GetPagoraApp();
    // The new character inherits the current format. Its box carries just the measured size at the
    // origin, since its place depends on where the block inserts it.
    CharItem record = app.curFormat;
    record.ch = static_cast<wchar_t>(nChar);
    HDC hdc = ::GetDC(m_hWnd);
    const SIZE size = MeasureCharItem(hdc, app.doc.arrFonts, record);
    ::ReleaseDC(m_hWnd, hdc);
    record.rcBox = RECT{0, 0, size.cx, size.cy};
    m_block.InsertChar(m_ptCaret, record);
  }
  ShowEditCaret(TRUE);
}

void CKwTextEditWnd::PaintOnCanvas(HDC hdc) const {
  // boxRect is in canvas coordinates, unlike the client rectangle OnPaint uses, so the text is
  // offset by its left and top.
  const RECT& rc = m_block.boxRect;
  if (m_bFramed) DrawBoxFrame(hdc, rc);
  m_block.PaintText(hdc, rc.left, rc.top);
}

// The canvas paints the characters with its page (PaintOnCanvas): glyphs reaching past the box's
// edge show whole, and no character is drawn twice over itself. The box draws its frame again,
// as the canvas does.
void CKwTextEditWnd::OnPaint() {
  CPaintDC dc(this);
  if (!m_bFramed) return;
  CRect rc;
  GetClientRect(&rc);
  DrawBoxFrame(dc.GetSafeHdc(), rc);
}

BOOL CKwTextEditWnd::OnEraseBkgnd(CDC* pDC) {
  ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
  // Reporting the background as erased keeps the class brush from covering what the canvas painted
  // underneath.
  return TRUE;
}

HBRUSH CKwTextEditWnd::CtlColor(CDC* pDC, UINT) {
  ::SetBkMode(pDC->GetSafeHdc(), TRANSPARENT);
  return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// Keeps the dialog manager from taking arrows, Tab, Enter and Escape for navigation.
UINT CKwTextEditWnd::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void CKwTextEditWnd::OnSetFocus(CWnd* pOldWnd) {
  CWnd::OnSetFocus(pOldWnd);
  ShowEditCaret(TRUE);
  if (::IsWindow(m_hWnd)) {
    // Tells the parent in the form a standard edit control uses: the box id in the low word, the
    // notification in the high word.
    if (HWND hParent = ::GetParent(m_hWnd))
      ::SendMessageW(hParent, WM_COMMAND, MAKEWPARAM(m_nBoxId, EN_SETFOCUS),
                     reinterpret_cast<LPARAM>(m_hWnd));
  }
}

// The keys went elsewhere (a toolbar button that was clicked, a dialog): the caret goes with them,
// or it would go on blinking where typing no longer lands. The system's focus has already moved,
// so ShowEditCaret, which acts only while the box has the focus, cannot take it.
void CKwTextEditWnd::OnKillFocus(CWnd* pNewWnd) {
  ::DestroyCaret();
  CWnd::OnKillFocus(pNewWnd);
}

void CKwTextEditWnd::OnLButtonDown(UINT, CPoint point) {
  bool bJustActivated = false;
  // The canvas learns of the new active box before the focus moves here, and OnSetFocus then
  // notifies it with EN_SETFOCUS.
  if (!m_bActive) {
    if (auto* pCanvas = dynamic_cast<CPagoraAreaDlg*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd))))
      pCanvas->SetActiveTextBox(m_nBoxId);
    m_bActive = 1;
    bJustActivated = true;
  }
  SetFocus();
  ShowEditCaret(FALSE);
  // Capture keeps the drag's mouse messages coming when the pointer leaves the box; OnLButtonUp
  // releases it.
  SetCapture();
  m_bMouseDown = 1;
  POINT pt = point;
  size_t nIndex = 0;
  // The first click after activation loads the format even where the caret already stands.
  if (m_block.HitTest(pt, nIndex) &&
      (pt.x != m_ptCaret.x || pt.y != m_ptCaret.y || bJustActivated))
    m_block.SetCaretToChar(nIndex, pt, false);
  m_ptCaret = pt;
  // With Shift held the selection is kept and repainted; a plain click drops it.
  if (KeyHeld(VK_SHIFT))
    Invalidate(FALSE);
  else
    m_block.ClearSelection();
  ShowEditCaret(TRUE);
}

void CKwTextEditWnd::OnMouseMove(UINT, CPoint point) {
  if (m_bMouseDown) m_block.ExtendSelection(m_ptCaret, point);
}

void CKwTextEditWnd::OnLButtonUp(UINT, CPoint) {
  m_bMouseDown = 0;
  ShowEditCaret(TRUE);
  ::ReleaseCapture();
}

void CKwTextEditWnd::PostToCanvas(TextBoxRequest request) {
  // Posted rather than sent, so the key handler returns before the canvas acts on the request.
  if (HWND hParent = ::GetParent(m_hWnd)) ::PostMessageW(hParent, WM_TEXTBOX_REQUEST, request, 0);
}

void CKwTextEditWnd::MoveCaret(void (SKwTextBlock::*pfnMove)(POINT&)) {
  ShowEditCaret(FALSE);
  if (KeyHeld(VK_SHIFT)) {
    // The selection needs both ends, so the old position is saved before the move changes
    // m_ptCaret. Without Shift the selection is cleared first and the caret simply moves.
    const POINT anchor = m_ptCaret;
    (m_block.*pfnMove)(m_ptCaret);
    m_block.ExtendSelection(anchor, m_ptCaret);
  } else {
    m_block.ClearSelection();
    (m_block.*pfnMove)(m_ptCaret);
  }
  ShowEditCaret(TRUE);
}

void CKwTextEditWnd::OnKeyDown(UINT nChar, UINT, UINT) {
  // Ctrl with a key not listed falls through to the second switch, so Ctrl+Left moves like Left.
  // The control characters these commands also produce are dropped later in OnChar.
  if (KeyHeld(VK_CONTROL)) {
    switch (nChar) {
      case 'N': PostToCanvas(kBoxNewDocument); return;
      case 'O': PostToCanvas(kBoxOpenDocument); return;
      case 'S': PostToCanvas(kBoxSaveDocument); return;
      case 'C': OnEditCopy(); return;
      case 'A': OnEditSelectAll(); return;
      case 'V': OnEditPaste(); return;
      case 'X': OnEditCut(); return;
      default: break;
    }
  }
  switch (nChar) {
    case VK_PRIOR: PostToCanvas(kBoxPreviousPage); return;
    case VK_NEXT: PostToCanvas(kBoxNextPage); return;
    case VK_END: MoveCaret(&SKwTextBlock::MoveCaretToLineEnd); return;
    case VK_LEFT: MoveCaret(&SKwTextBlock::MoveCaretLeft); return;
    case VK_RIGHT: MoveCaret(&SKwTextBlock::MoveCaretRight); return;
    case VK_UP: MoveCaret(&SKwTextBlock::MoveCaretUp); return;
    case VK_DOWN: MoveCaret(&SKwTextBlock::MoveCaretDown); return;
    case VK_HOME:
      ShowEditCaret(FALSE);
      if (KeyHeld(VK_SHIFT)) {
        const POINT anchor = m_ptCaret;
        // Shift+Home selects back to the start of the box, whereas plain Home changes x alone and
        // stays on the line.
        m_ptCaret = POINT{0, 0};
        m_block.ExtendSelection(anchor, m_ptCaret);
      } else {
        // The format stays: the next hit puts the caret on the line's first character.
        m_block.ClearSelection();
        m_ptCaret.x = 0;
      }
      ShowEditCaret(TRUE);
      return;
    case VK_DELETE:
      ShowEditCaret(FALSE);
      if (m_block.HasSelection())
        m_block.DeleteSelection(m_ptCaret);
      else
        m_block.DeleteForward(m_ptCaret);
      ShowEditCaret(TRUE);
      return;
    default:
      Default();
  }
}

void CKwTextEditWnd::OnContextMenu(CWnd*, CPoint pos) {
  SetFocus();
  CMenu menu;
  if (!menu.LoadMenu(IDR_TEXTBOX_MENU)) return;
  // The popup's commands come to this window, where the message map routes them to the OnEdit
  // handlers.
  if (CMenu* pPopup = menu.GetSubMenu(0)) pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, pos.x, pos.y, this);
}

void CKwTextEditWnd::CopySelection() {
  if (!m_block.HasSelection()) return;
  // Trim changes the string itself, so "  ab " is copied as "ab".
  CString strText = m_block.GetSelectedText();
  // Nothing but white space leaves the clipboard as it was.
  if (strText.Trim().IsEmpty()) return;
  if (!::OpenClipboard(m_hWnd)) return;
  ::EmptyClipboard();
  if (HGLOBAL hBlock = AnsiTextBlock(strText)) {
    // On success the system owns the block and it must not be freed here; on failure it is still
    // ours.
    if (!::SetClipboardData(CF_TEXT, hBlock)) ::GlobalFree(hBlock);
  }
  ::CloseClipboard();
}

void CKwTextEditWnd::OnEditCopy() { CopySelection(); }

void CKwTextEditWnd::OnEditCut() {
  ShowEditCaret(FALSE);
  // Copied before the deletion, which removes the text to be copied.
  CopySelection();
  if (m_block.HasSelection()) m_block.DeleteSelection(m_ptCaret);
  ShowEditCaret(TRUE);
}

void CKwTextEditWnd::OnEditPaste() {
  if (!::OpenClipboard(m_hWnd)) return;
  ShowEditCaret(FALSE);
  // Read while the clipboard is open, and before the selection goes, as an empty result must leave
  // it alone.
  const CString strText = ClipboardText();
  // Nothing to paste keeps the selection.
  if (!strText.IsEmpty()) {
    m_block.DeleteSelection(m_ptCaret);
    m_block.InsertText(m_ptCaret, strText);
  }
  ::CloseClipboard();
  ShowEditCaret(TRUE);
}

void CKwTextEditWnd::OnEditDelete() {
  ShowEditCaret(FALSE);
  if (m_block.HasSelection()) m_block.DeleteSelection(m_ptCaret);
  ShowEditCaret(TRUE);
}

void CKwTextEditWnd::OnEditSelectAll() {
  m_block.ToggleSelectAll();
  ShowEditCaret(TRUE);
  Invalidate(FALSE);
}
