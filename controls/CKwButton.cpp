/*
 * Draws push buttons, check boxes and radio buttons on a window that Windows sees only as
 * owner-drawn; the real type and alignment live in m_dwStyle, which the style tests read. A button
 * starts through Create and the creation messages, or through SkinDlgItem, which takes over an
 * existing dialog item. Paint requests reach DrawItem through OnChildNotify, and RedrawAsState
 * sends one itself for hover changes. DrawItem reduces the state to an index from 0 to 7 that
 * picks picture, colours and frame. Glyphs come from m_pFace when it is set, otherwise from the
 * button's own image list.
 */
#include "controls/CKwButton.h"

#include <set>

#include "controls/KwDrawing.h"
#include "controls/KwFaceUse.h"
#include "controls/KwMessages.h"
#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

namespace {

// An image-only button has all of these bits. They include both bits of BS_CENTER and of
// BS_VCENTER, so AlignImageRect centres such a button in both directions.
constexpr DWORD kImageBits = 0xFF0;
constexpr DWORD kIconOrBitmap = 0xC0;
// Each of these three starts a run of eight face bitmaps in the order of ButtonStateIndex, so the
// index is simply added to it.
constexpr int kFirstCheckGlyph = 0;
constexpr int kFirstRadioGlyph = 8;
constexpr int kFirstImageGlyph = 141;
constexpr int kBackgroundU = 72, kBackgroundD = 73, kBackgroundF = 74, kBackgroundX = 75;

enum FrameKind { kFrameSelected, kFrameFocus, kFrameDisabled, kFrameNormal };
// Indexes m_crCopies: the order must match the slots array in the constructor.
enum ColourCopy { kCopyBtn, kCopySelect, kCopyFocus, kCopyGray, kCopyText, kCopyPressedText,
                  kCopyFocusText, kCopyGrayText };

// The suffixes of the eight state bitmaps, in image-list order.
const wchar_t* const kStateSuffixes[8] = {L"U", L"D", L"F", L"X", L"CU", L"CD", L"CF", L"CX"};

// The low four bits hold one type as a number, not as flags, so types are compared whole and never
// tested bit by bit.
DWORD ButtonType(DWORD style) { return style & 0xF; }

// The button object of a window when it is a CKwButton.
CKwButton* SkinnedButtonOf(HWND window) {
  // The permanent map gives null for a window without a lasting object, where FromHandle would
  // make a temporary one.
  CWnd* object = CWnd::FromHandlePermanent(window);
  return object && object->IsKindOf(RUNTIME_CLASS(CKwButton)) ? static_cast<CKwButton*>(object) : nullptr;
}
BOOL IsPushType(DWORD style) { return ButtonType(style) <= BS_DEFPUSHBUTTON; }

}  // namespace

DWORD NormalizeButtonStyle(DWORD style) {
  // BS_OWNERDRAW is 0xB, a mix of type bits, so all of them must match: BS_AUTORADIOBUTTON, 9,
  // shares two and is kept, while 0xB itself becomes 0, a push button.
  if ((style & BS_OWNERDRAW) == BS_OWNERDRAW) style &= ~static_cast<DWORD>(BS_OWNERDRAW);
  // With this default the result always has a vertical alignment bit and is never 0, which lets
  // OnNcCreate read 0 as "no style taken yet".
  if (!(style & (BS_TOP | BS_BOTTOM))) style |= BS_VCENTER;
  if (style & kIconOrBitmap) style |= kImageBits;
  return style;
}

DWORD OwnerDrawButtonStyle(DWORD logicalStyle) {
  // The mask clears bit 2 of the type and the alignment and image bits; BS_OWNERDRAW then sets the
  // other three type bits. Any type thus ends as 0xB: 6 becomes 2, then 0xB. BS_PUSHLIKE,
  // BS_MULTILINE and BS_FLAT pass through.
  return (logicalStyle & ~static_cast<DWORD>(0xFF4)) | BS_OWNERDRAW;
}

// Pressed wins over focused, and focused over disabled; the checked states follow four places
// later. A focused, checked button gives 2 + 4 = 6, the place of "CF" in kStateSuffixes.
int ButtonStateIndex(UINT itemState, BOOL checked) {
  int index = 0;
  if (itemState & ODS_SELECTED)
    index = 1;
  else if (itemState & ODS_FOCUS)
    index = 2;
  else if (itemState & ODS_DISABLED)
    index = 3;
  return checked ? index + 4 : index;
}

RECT AlignImageRect(DWORD style, const RECT& bounds, SIZE size) {
  const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  int x = bounds.left, y = bounds.top;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so it must be tested whole and before BS_RIGHT. In
  // bounds from 10 to 110 an image 20 wide starts at 50 when centred and at 90 when right-aligned.
  // BS_VCENTER is built from BS_TOP and BS_BOTTOM in the same way.
  if ((style & BS_CENTER) == BS_CENTER)
    x += (width - size.cx) / 2;
  else if (style & BS_RIGHT)
    x = bounds.right - size.cx;
  if ((style & BS_VCENTER) == BS_VCENTER)
    y += (height - size.cy) / 2;
  else if (style & BS_BOTTOM)
    y = bounds.bottom - size.cy;
  return RECT{x, y, x + size.cx, y + size.cy};
}

IMPLEMENT_DYNAMIC(CKwButton, CButton)

BEGIN_MESSAGE_MAP(CKwButton, CButton)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_NCCREATE()
  ON_WM_STYLECHANGED()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_CAPTURECHANGED()
  ON_WM_KILLFOCUS()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_GETDLGCODE()
  ON_MESSAGE(BM_GETCHECK, &CKwButton::OnGetCheck)
  ON_MESSAGE(BM_SETCHECK, &CKwButton::OnSetCheck)
  ON_MESSAGE(WM_KWSKIN_SETFACE, &CKwButton::OnSetFaceMessage)
  ON_MESSAGE(WM_KWSKIN_SETVALUE, &CKwButton::OnSetValue)
  ON_MESSAGE(WM_KWSKIN_GETVALUE, &CKwButton::OnGetValue)
END_MESSAGE_MAP()

CKwButton::CKwButton() {
  const CKwSysCtrlFace* face = GetDefaultFace();
  // These colours serve StateColour while the button has no face of its own. Pressed and focused
  // text share one colour.
  const int slots[8] = {IDS_COLOR_BTN,        IDS_COLOR_BTNSELECT,    IDS_COLOR_BTNFOCUS,
                        IDS_COLOR_BTNGRAY,    IDS_COLOR_NORMALTEXT,   IDS_COLOR_HIGHLIGHTTEXT,
                        IDS_COLOR_HIGHLIGHTTEXT, IDS_COLOR_GRAYTEXT};
  for (int i = 0; i < 8; ++i) m_crCopies[i] = face->crColor[slots[i]];
}

CKwButton::~CKwButton() {
  if (m_pFace) DetachWindowFromFace(m_pFace, this);
  m_imageList.DeleteImageList();
}

// Style tests.

BOOL CKwButton::IsCheckBox() const {
  const DWORD type = ButtonType(m_dwStyle);
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

BOOL CKwButton::IsRadioButton() const {
  const DWORD type = ButtonType(m_dwStyle);
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

BOOL CKwButton::IsImageOnly() const {
  if ((m_dwStyle & kImageBits) != kImageBits) return FALSE;
  // OK and Cancel are never image-only, whatever their style, so they keep a caption. Before the
  // window exists the number counts as 0 and the style alone decides.
  const int id = m_hWnd ? GetDlgCtrlID() : 0;
  return id != IDOK && id != IDCANCEL;
}

BOOL CKwButton::IsPushButtonLook() const {
  if (IsImageOnly()) return FALSE;
  return IsPushType(m_dwStyle) || ((IsCheckBox() || IsRadioButton()) && (m_dwStyle & BS_PUSHLIKE));
}

BOOL CKwButton::IsFlat() const {
  if (!(m_dwStyle & BS_FLAT)) return FALSE;
  // Unlike in IsPushButtonLook, an image-only button is not ruled out here.
  return IsPushType(m_dwStyle) || ((IsCheckBox() || IsRadioButton()) && (m_dwStyle & BS_PUSHLIKE));
}

// A glyph centred in both directions leaves no side for text, so UpdateDrawMode turns the caption
// off for it.
BOOL CKwButton::IsGlyphOnly() const {
  if (!IsCheckBox() && !IsRadioButton()) return FALSE;
  return IsImageOnly() ||
         ((m_dwStyle & BS_CENTER) == BS_CENTER && (m_dwStyle & BS_VCENTER) == BS_VCENTER);
}

// Creation and taking over.

BOOL CKwButton::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
  // This bit is meant for SizeToImage, which obeys it for check boxes and radio buttons only; it
  // is taken out before the style reaches Windows.
  if (dwStyle & KWBS_KEEPSIZE) {
    m_bKeepSize = TRUE;
    dwStyle &= ~KWBS_KEEPSIZE;
  }
  // Set before the window is made, so that OnNcCreate finds a style and does not take the
  // owner-draw one from the creation data as the logical style.
  m_dwStyle = NormalizeButtonStyle(dwStyle);
  if (IsCheckBox() || IsRadioButton()) m_pFace = GetDefaultFace();
  return CWnd::Create(L"BUTTON", lpszWindowName, OwnerDrawButtonStyle(m_dwStyle), rect, pParentWnd,
                      nID, pContext);
}

// The button must come from new. On 1 it belongs to its window and deletes itself in
// PostNcDestroy; on 0, for a missing item or one already skinned, it was not attached and stays
// with the caller.
int CKwButton::SkinDlgItem(CWnd* pDialog, UINT nID, CKwButton* pButton) {
  if (pDialog->GetSafeHwnd())
    pButton->m_dwValue = static_cast<DWORD>(pDialog->SendMessage(WM_KWSKIN_GETVALUE, 0, 0));
  if (!pButton->SubclassDlgButton(nID, pDialog)) return 0;
  if (pButton->IsCheckBox() || pButton->IsRadioButton()) pButton->SetFace(nullptr, FALSE);
  pButton->SizeToImage();
  if (pButton->IsImageOnly() || !pButton->m_bCaption) pButton->SizeToImage();
  pButton->m_bAutoDelete = TRUE;
  pButton->TakeFlat();
  pButton->AnnounceAndTranslateCaption(pDialog);
  pButton->UpdateDrawMode();
  if (pButton->IsImageOnly()) {
    CString caption;
    pButton->GetWindowText(caption);
    pButton->LoadImagesOfCaption(caption);
  }
  return 1;
}

BOOL CKwButton::SubclassDlgButton(UINT nID, CWnd* pDialog) {
  const HWND item = ::GetDlgItem(pDialog->GetSafeHwnd(), static_cast<int>(nID));
  if (!item) return FALSE;
  CKwButton* existing = SkinnedButtonOf(item);
  // An item skinned earlier keeps its object and is only refreshed; FALSE tells SkinDlgItem that
  // the new object was not used.
  if (existing) {
    existing->RefreshInPlace();
    return FALSE;
  }
  // Style and check mark are read while the item is still a native button: BM_SETSTYLE below
  // overwrites the type, and an owner-drawn button keeps no check state of its own.
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(item, GWL_STYLE));
  m_bChecked = ::SendMessageW(item, BM_GETCHECK, 0, 0) != 0;
  m_dwStyle = NormalizeButtonStyle(style);
  ::SendMessageW(item, BM_SETSTYLE, OwnerDrawButtonStyle(m_dwStyle), FALSE);
  TakeFlat();
  return SubclassDlgItem(nID, pDialog);
}

void CKwButton::RefreshInPlace() {
  // The window already carries the owner-draw style: the kept logical style is taken again.
  TakeStyle(m_dwStyle);
  // Only a check box or radio button that is not push-like draws the glyphs of a face, so a
  // push-like one goes without.
  if (IsCheckBox() || IsRadioButton())
    SetFace((m_dwStyle & BS_PUSHLIKE) ? nullptr : GetDefaultFace(), FALSE);
  AnnounceAndTranslateCaption(GetParent());
  if (IsImageOnly()) {
    CString caption;
    GetWindowText(caption);
    LoadImagesOfCaption(caption);
  }
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CKwButton::TakeStyle(DWORD style) {
  m_dwStyle = NormalizeButtonStyle(style);
  if (m_hWnd) SetOwnStyle(OwnerDrawButtonStyle(m_dwStyle));
  UpdateDrawMode();
  TakeFlat();
}

// Settles whether DrawButtonText writes anything. A type that is neither push button, check box
// nor radio button keeps the value it had.
void CKwButton::UpdateDrawMode() {
  if (m_dwStyle & kIconOrBitmap) m_dwStyle |= kImageBits;
  if (IsImageOnly())
    m_bCaption = FALSE;
  else if (IsPushType(m_dwStyle))
    m_bCaption = TRUE;
  else if (IsCheckBox() || IsRadioButton())
    m_bCaption = !IsGlyphOnly();
}

void CKwButton::AnnounceAndTranslateCaption(CWnd* pTipOwner) {
  CString caption;
  GetWindowText(caption);
  // The owner is told first, so it sees the untranslated text. It gets the address of a local
  // string, good only until SendMessage returns.
  if (pTipOwner->GetSafeHwnd())
    pTipOwner->SendMessage(WM_KWSKIN_ADDCTRLTIP, reinterpret_cast<WPARAM>(&caption),
                           reinterpret_cast<LPARAM>(static_cast<CWnd*>(this)));
  SetWindowText(TranslateText(caption));
}

void CKwButton::LoadImagesOfCaption(LPCWSTR caption) {
  // DrawGlyphLook prefers glyphs of the face to the image list, so the face is dropped once the
  // button has pictures of its own.
  if (LoadImagesByName(caption)) SetFace(nullptr, FALSE);
  m_bSkinBackground = FALSE;
}

CKwSysCtrlFace* CKwButton::SetFace(CKwSysCtrlFace* face, BOOL redraw) {
  CKwSysCtrlFace* previous = ChangeWindowFace(this, m_pFace, face);
  if (m_hWnd && redraw) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  return previous;
}

// Images.

BOOL CKwButton::LoadImagesByName(LPCWSTR text) {
  const CString base = text ? text : L"";
  BuildImageList(base);
  // The text serves as the full base name first, then as the middle of a longer one: "Play" looks
  // for "PlayU" and then for "IDB_BTNPlay_U". The list exists only if the "U" bitmap was found,
  // which makes its handle the test of success.
  if (m_imageList.GetSafeHandle() == nullptr) BuildImageList(L"IDB_BTN" + base + L"_");
  if (m_imageList.GetSafeHandle() == nullptr) return FALSE;
  SizeToImage();
  return TRUE;
}

void CKwButton::BuildImageList(LPCWSTR base) {
  // The old pictures go even if no new ones are found, so a failed load leaves the button with
  // none.
  DeleteImages();
  HBITMAP loaded[8] = {};
  for (int i = 0; i < 8; ++i) loaded[i] = LoadSkinBitmap(CString(base) + kStateSuffixes[i]);
  // The normal picture is required, and its size becomes that of every entry.
  if (loaded[0]) {
    const SIZE size = BitmapSize(loaded[0]);
    m_imageList.Create(size.cx, size.cy, ILC_COLOR24, 0, 8);
    // A missing state shows the normal image, a missing checked state the pressed image.
    HBITMAP chosen[8];
    chosen[0] = loaded[0];
    for (int i = 1; i < 4; ++i) chosen[i] = loaded[i] ? loaded[i] : loaded[0];
    // Falls back on chosen[1], already settled above, and not on loaded[1], which may be null.
    // With only "U" and "D" present the list reads U, D, U, U, D, D, D, D.
    for (int i = 4; i < 8; ++i) chosen[i] = loaded[i] ? loaded[i] : chosen[1];
    for (HBITMAP bitmap : chosen) ImageList_Add(m_imageList.m_hImageList, bitmap, nullptr);
  }
  // The image list holds copies. The originals are freed from loaded, because chosen may hold the
  // same handle several times.
  for (HBITMAP bitmap : loaded)
    if (bitmap) ::DeleteObject(bitmap);
}

void CKwButton::DeleteImages() {
  m_imageList.DeleteImageList();
}

// A null bitmap asks for the size of the image list's entries, which is 0 by 0 when there is no
// list.
SIZE CKwButton::ImageSize(HBITMAP bitmap) const {
  if (bitmap) return BitmapSize(bitmap);
  int cx = 0, cy = 0;
  if (m_imageList.GetSafeHandle()) m_imageList.GetIconSize(&cx, &cy);
  return SIZE{cx, cy};
}

void CKwButton::SizeToImage() {
  if ((IsCheckBox() || IsRadioButton()) && m_bKeepSize) return;
  const HWND parent = ::GetParent(m_hWnd);
  if (!m_hWnd || !parent) return;
  SIZE size = {0, 0};
  if (m_pFace) {
    HBITMAP bitmap = nullptr;
    const BOOL pushLike = (m_dwStyle & BS_PUSHLIKE) != 0;
    if (IsCheckBox() && !pushLike) bitmap = m_pFace->hBitmap[kFirstCheckGlyph];
    if (IsRadioButton() && !pushLike) bitmap = m_pFace->hBitmap[kFirstRadioGlyph];
    if (IsImageOnly()) bitmap = m_pFace->hBitmap[kFirstImageGlyph];
    size = BitmapSize(bitmap);
  } else {
    size = ImageSize(nullptr);
  }
  // Without a picture the window keeps its size.
  if (size.cx <= 0 || size.cy <= 0) return;
  CRect window;
  GetWindowRect(&window);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
  // The picture is aligned inside the old window rectangle, which then shrinks or grows to it. A
  // window of 100 by 30 at (10, 10) with a centred picture of 16 by 16 moves to (52, 17). The
  // mapping to parent coordinates above is needed because SetWindowPos places a child in them.
  const RECT placed = AlignImageRect(m_dwStyle, window, size);
  SetWindowPos(nullptr, placed.left, placed.top, size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  Invalidate(TRUE);
  UpdateWindow();
}

CRect CKwButton::GetImageRect(HBITMAP bitmap, BOOL forImage) const {
  const SIZE size = ImageSize(bitmap);
  CRect client;
  GetClientRect(&client);
  if (IsPushButtonLook()) {
    // Without the skin background the picture lies unscaled in the corner; with it the whole
    // client area is used, less two pixels on each side when the rectangle is for text.
    if (!m_bSkinBackground) return CRect(client.left, client.top, client.left + size.cx, client.top + size.cy);
    if (!forImage) client.DeflateRect(2, 2);
    return client;
  }
  if (IsImageOnly()) return CRect(client.left, client.top, client.left + size.cx, client.top + size.cy);
  // The glyph sits in a band with three pixels of margin above and below. A glyph 13 high in a
  // client area 20 high has a band of 19, starts at (20 - 19) / 2 + 3 = 3 and ends at 16.
  const int band = size.cy + 6;
  int top = client.top;
  if ((m_dwStyle & BS_VCENTER) == BS_VCENTER)
    top = client.top + (client.Height() - band) / 2;
  else if (m_dwStyle & BS_BOTTOM)
    top = client.bottom - band;
  CRect glyph(client.left + 3, top + 3, client.left + 3 + size.cx, top + band - 3);
  // A client area lower than the band can give a negative top. Only the top is moved, so the
  // rectangle gets shorter.
  if (glyph.top < 0) glyph.top = 0;
  return glyph;
}

// Messages.

int CKwButton::OnCreate(LPCREATESTRUCTW) {
  if (Default() == -1) return -1;
  SetOwnStyle(OwnerDrawButtonStyle(GetStyle()));
  UpdateDrawMode();
  CString caption;
  GetWindowText(caption);
  // The pictures must be loaded before SizeToImage, which takes the size from them.
  if (IsImageOnly()) LoadImagesOfCaption(caption);
  SizeToImage();
  TakeFlat();
  if (CWnd* parent = GetParent()) {
    m_dwValue = static_cast<DWORD>(parent->SendMessage(WM_KWSKIN_GETVALUE, 0, 0));
  }
  AnnounceAndTranslateCaption(GetParent());
  return 0;
}

void CKwButton::OnDestroy() {
  // The timer is stopped while its window still exists.
  StopRepeatTimer();
  Default();
  DeleteImages();
}

BOOL CKwButton::OnNcCreate(LPCREATESTRUCTW lpCreateStruct) {
  // Declared out here because lpszName points into it until Default has returned.
  CString title;
  // A style of 0 means that Create did not run, so the window was made some other way and its
  // style is taken from the creation data. The data is then changed so that the native button
  // starts out owner-drawn with the translated title.
  if (m_dwStyle == 0) {
    TakeStyle(static_cast<DWORD>(lpCreateStruct->style));
    lpCreateStruct->style = static_cast<LONG>(OwnerDrawButtonStyle(m_dwStyle));
    // The name can also be a resource number in place of a pointer, which must not be read as
    // text.
    if (lpCreateStruct->lpszName && !IS_INTRESOURCE(lpCreateStruct->lpszName)) {
      title = TranslateText(lpCreateStruct->lpszName);
      lpCreateStruct->lpszName = title;
    }
  }
  return static_cast<BOOL>(Default());
}

void CKwButton::SetOwnStyle(DWORD style) {
  // SetWindowLongW sends WM_STYLECHANGED before it returns. The flag makes OnStyleChanged pass
  // that message over; otherwise the owner-draw style would replace m_dwStyle and the button would
  // forget its type.
  m_bOwnStyle = TRUE;
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
  m_bOwnStyle = FALSE;
}

void CKwButton::OnStyleChanged(int nStyleType, LPSTYLESTRUCT lpStyleStruct) {
  // The owner-draw style this button gives its window is no style asked for.
  if (nStyleType != GWL_STYLE || m_bOwnStyle) {
    Default();
    return;
  }
  // A style set from outside replaces the kept one first, since the calls below all decide by
  // m_dwStyle.
  m_dwStyle = lpStyleStruct->styleNew;
  if (m_dwStyle & kIconOrBitmap) m_dwStyle |= kImageBits;
  Default();
  UpdateDrawMode();
  if (IsImageOnly()) m_bSkinBackground = FALSE;
  SizeToImage();
  TakeFlat();
}

UINT CKwButton::OnGetDlgCode() {
  // The dialog moves through a radio group by this code, and WalkRadioGroup recognises radio
  // buttons of other classes by it, so it must follow the logical type and not the owner-draw one.
  if (IsRadioButton()) return DLGC_RADIOBUTTON;
  // DLGC_BUTTON: the value 0x80 would be DLGC_WANTCHARS and swallow the dialog's mnemonics.
  if (IsCheckBox()) return DLGC_BUTTON;
  return static_cast<UINT>(Default());
}

LRESULT CKwButton::OnGetCheck(WPARAM, LPARAM) { return GetCheck(); }

LRESULT CKwButton::OnSetCheck(WPARAM wParam, LPARAM lParam) {
  // An lParam of 0, as in an ordinary BM_SETCHECK, lets a newly checked automatic radio button
  // clear its group. WalkRadioGroup sends 1, so the buttons it clears do not start walks of their
  // own.
  SetCheckState(static_cast<int>(wParam), lParam == 0);
  return 1;
}

LRESULT CKwButton::OnSetFaceMessage(WPARAM wParam, LPARAM lParam) {
  return reinterpret_cast<LRESULT>(
      SetFace(reinterpret_cast<CKwSysCtrlFace*>(lParam), static_cast<BOOL>(wParam)));
}

LRESULT CKwButton::OnSetValue(WPARAM wParam, LPARAM) {
  m_dwValue = static_cast<DWORD>(wParam);
  return 0;
}

LRESULT CKwButton::OnGetValue(WPARAM, LPARAM) { return m_dwValue; }

BOOL CKwButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The click comes back from the parent, and the check state changes here because the owner-drawn
  // window keeps none. FALSE lets the parent go on to handle the command, by then with the new
  // state. A radio button already checked stays as it is.
  if (message == WM_COMMAND && LOWORD(wParam) == GetDlgCtrlID() &&
      HIWORD(wParam) == BN_CLICKED && reinterpret_cast<HWND>(lParam) == m_hWnd) {
    if (IsCheckBox())
      SetCheckState(!m_bChecked, TRUE);
    else if (IsRadioButton() && !m_bChecked)
      SetCheckState(1, TRUE);
    return FALSE;
  }
  const DWORD type = ButtonType(m_dwStyle);
  if (type == BS_PUSHBUTTON || type == BS_RADIOBUTTON) {
    const DWORD style = GetStyle();
    // Puts the owner-draw type back if a style change from outside removed it; without it Windows
    // would paint the button itself.
    if ((style & BS_OWNERDRAW) != BS_OWNERDRAW) SetOwnStyle(style | BS_OWNERDRAW);
  }
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, pResult);
}

void CKwButton::PostNcDestroy() {
  if (m_bAutoDelete) delete this;
}

// Check state.

int CKwButton::GetCheck() const {
  return (IsCheckBox() || IsRadioButton()) ? m_bChecked : 0;
}

void CKwButton::SetCheckState(int state, BOOL notify) {
  if (!IsCheckBox() && !IsRadioButton()) return;
  const BOOL checked = state != 0;
  // With notify set the button repaints even when the state is unchanged.
  if (checked != m_bChecked || notify) {
    m_bChecked = checked;
    if (m_hWnd) {
      Invalidate(TRUE);
      UpdateWindow();
    }
  }
  // Only a button that becomes checked clears its group; unchecking one leaves the others alone.
  if (notify && checked && ButtonType(m_dwStyle) == BS_AUTORADIOBUTTON) WalkRadioGroup();
}

void CKwButton::WalkRadioGroup() {
  const HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  // The walk skips disabled and hidden buttons, so one that starts at such a button never comes
  // back to it: it stops at the first window seen twice.
  std::set<HWND> seen{m_hWnd};
  for (HWND other = ::GetNextDlgGroupItem(parent, m_hWnd, FALSE); other && seen.insert(other).second;
       other = ::GetNextDlgGroupItem(parent, other, FALSE)) {
    CKwButton* button = SkinnedButtonOf(other);
    // A window of another class is asked for its dialog code, so native radio buttons in the group
    // are cleared too.
    const BOOL radio = button ? button->IsRadioButton()
                              : (::SendMessageW(other, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
    if (radio) ::SendMessageW(other, BM_SETCHECK, m_bChecked ? 0 : 1, 1);
  }
}

// Input.

void CKwButton::OnLButtonDown(UINT, CPoint) {
  SetFocus();
  MoveOwnCapture(TRUE);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_PUSHED),
                        reinterpret_cast<LPARAM>(m_hWnd));
  StopRepeatTimer();
  // Only a button with a repeat function gets the timer. The first repeat comes one period after
  // the press, not with it.
  if (m_pfnRepeat) {
    m_nTimerId = SetTimer(kRepeatTimer, kRepeatPeriod, nullptr);
    m_nRepeatCount = 1;
  }
  Default();
}

void CKwButton::OnLButtonUp(UINT, CPoint) {
  // The release is marked as the button's own, so the native button does not take it as a lost
  // press and can still report the click in Default.
  MoveOwnCapture(FALSE);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_UNPUSHED),
                        reinterpret_cast<LPARAM>(m_hWnd));
  StopRepeatTimer();
  Default();
}

void CKwButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // Windows turns the second press of a quick pair into a double click. Sending it on as a press
  // makes fast clicking count every time.
  if (IsWindowEnabled()) SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CKwButton::StopRepeatTimer() {
  // An id of 0 stands for no running timer; OnTimer relies on it to tell its own timer from
  // others.
  if (m_nTimerId) KillTimer(m_nTimerId);
  m_nTimerId = 0;
  m_nRepeatCount = 0;
}

void CKwButton::OnTimer(UINT_PTR nIDEvent) {
  if (!m_nTimerId || nIDEvent != m_nTimerId) {
    Default();
    return;
  }
  // A button disabled while held down stops repeating without waiting for the release.
  if (!IsWindowEnabled()) {
    StopRepeatTimer();
    return;
  }
  if (m_pfnRepeat) m_pfnRepeat(m_dwRepeatValue);
  ++m_nRepeatCount;
  Default();
}

BOOL CKwButton::HoverRepaints() const {
  return IsPushType(m_dwStyle) || ((IsCheckBox() || IsRadioButton()) && (m_dwStyle & BS_PUSHLIKE));
}

void CKwButton::OnMouseMove(UINT nFlags, CPoint point) {
  Default();
  const BOOL leftDown = (nFlags & MK_LBUTTON) != 0;
  // A drag that began outside does not light up the button.
  if (leftDown && !m_bHover) return;
  // Hovering takes the capture so that moves outside the window arrive too; without them the
  // button would not learn that the pointer has left.
  if (::GetCapture() != m_hWnd && ::GetActiveWindow() && GetOwner()) {
    m_bHover = TRUE;
    MoveOwnCapture(TRUE);
    if (HoverRepaints()) RedrawAsState(ODS_FOCUS);
    return;
  }
  POINT screen = point;
  ClientToScreen(&screen);
  // Under capture the point may lie anywhere on the screen, so the window beneath it decides.
  // Another window on top of the button also counts as having left.
  if (::WindowFromPoint(screen) == m_hWnd) return;
  if (m_bHover) {
    m_bHover = FALSE;
    if (HoverRepaints())
      RedrawAsState(m_bChecked ? ODS_CHECKED : (::GetFocus() == m_hWnd ? ODS_FOCUS : ODS_DEFAULT));
  }
  // While the left button is down the capture stays, so that the release still arrives here.
  if (!leftDown) {
    MoveOwnCapture(FALSE);
  }
}

void CKwButton::MoveOwnCapture(BOOL take) {
  // Moving the capture can call OnCaptureChanged at once, which may call this again. Restoring the
  // earlier value, not FALSE, keeps the mark set until the outermost move is done.
  const BOOL outer = m_bOwnCapture;
  m_bOwnCapture = TRUE;
  if (take)
    SetCapture();
  else
    ::ReleaseCapture();
  m_bOwnCapture = outer;
}

void CKwButton::OnCaptureChanged(CWnd* pWnd) {
  // A button that is not flat keeps the notice from the native button altogether, so its press
  // survives any capture change.
  if (!m_bFlat) return;
  if (m_bHover) {
    MoveOwnCapture(FALSE);
    Invalidate(TRUE);
  }
  // The native button drops its press on a capture change; this button's own capture moves
  // (and Wine's notice of a repeated capture) must not cost the click.
  if (!m_bOwnCapture && pWnd->GetSafeHwnd() != m_hWnd) Default();
}

void CKwButton::OnKillFocus(CWnd*) {
  Default();
  if (m_bFlat) {
    m_bHover = FALSE;
    Invalidate(TRUE);
  }
}

void CKwButton::RedrawAsState(UINT itemState) {
  // Paints at once in a state of the caller's choice: hovering uses ODS_FOCUS to get the focus
  // look without having the focus.
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID());
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = itemState;
  item.hwndItem = m_hWnd;
  item.hDC = ::GetDC(m_hWnd);
  ::GetClientRect(m_hWnd, &item.rcItem);
  SendMessage(WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  ::ReleaseDC(m_hWnd, item.hDC);
}

// Drawing.

CKwSysCtrlFace* CKwButton::PaintingFace() const { return FaceOrCurrent(m_pFace); }

COLORREF CKwButton::StateColour(int slot, int copy) const {
  // Both arguments must name the same colour, slot in the face and copy in m_crCopies.
  return m_pFace ? m_pFace->crColor[slot] : m_crCopies[copy];
}

void CKwButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  TakeFlat();
  const int id = GetDlgCtrlID();
  if (id == IDOK || id == IDCANCEL) m_bSkinBackground = TRUE;
  const BOOL checked = (IsCheckBox() || IsRadioButton()) && m_bChecked;
  const int index = ButtonStateIndex(lpDrawItemStruct->itemState, checked);
  CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
  const RECT& item = lpDrawItemStruct->rcItem;
  // A push button without the skin background is drawn like a glyph: just its picture, with no
  // filled surface.
  if (IsPushButtonLook() && m_bSkinBackground)
    DrawPushLook(dc, item, index, checked);
  else
    DrawGlyphLook(dc, item, index, checked);
  DrawButtonText(lpDrawItemStruct->itemState, index, dc);
}

void CKwButton::DrawPushLook(CDC* pDC, const RECT& item, int index, BOOL checked) {
  int kind = kFrameNormal, slot = IDS_COLOR_BTN, copy = kCopyBtn;
  // A checked button counts as pressed whatever else holds, so index 6, focused and checked, takes
  // the selected colours and not the focus ones.
  if (index == 1 || index == 5 || checked) {
    kind = kFrameSelected, slot = IDS_COLOR_BTNSELECT, copy = kCopySelect;
  } else if (index == 2 || index == 6) {
    kind = kFrameFocus, slot = IDS_COLOR_BTNFOCUS, copy = kCopyFocus;
  } else if (index == 3 || index == 7) {
    kind = kFrameDisabled, slot = IDS_COLOR_BTNGRAY, copy = kCopyGray;
  }
  const BOOL frameDue = !m_bFlat || (kind == kFrameNormal && m_bHover);
  CKwSysCtrlFace* face = PaintingFace();
  // The face has four backgrounds for eight states: checked ones share the pressed picture, except
  // that a disabled, checked button takes the disabled one unless it is a check box.
  int backgroundSlot = kBackgroundU;
  if (index == 1 || index == 4 || index == 5 || index == 6) backgroundSlot = kBackgroundD;
  if (index == 2) backgroundSlot = kBackgroundF;
  if (index == 3 || index == 7) backgroundSlot = kBackgroundX;
  if (index == 7 && IsCheckBox()) backgroundSlot = kBackgroundD;
  HBITMAP bitmap = face->hBitmap[backgroundSlot];
  if (bitmap) {
    // The skin is drawn with rounded corners, so the colour beneath must be laid first; it stays
    // visible there.
    pDC->FillSolidRect(&item, m_crCopies[kCopyBtn]);
    DrawSkinBackground(pDC, item, bitmap, face->hBitmap[kBackgroundD]);
    return;
  }
  if (GetExStyle() & WS_EX_TRANSPARENT)
    CopyOwnBackground(pDC, item);
  else
    pDC->FillSolidRect(&item, StateColour(slot, copy));
  if (m_bFlat) {
    HBRUSH brush = ::CreateSolidBrush(face->crColor[IDS_COLOR_TOPLEFT]);
    ::FrameRect(pDC->m_hDC, &item, brush);
    ::DeleteObject(brush);
  }
  if (frameDue) DrawStateFrame(pDC, kind, item);
}

void CKwButton::DrawGlyphLook(CDC* pDC, const RECT& item, int index, BOOL checked) {
  HBITMAP table[8] = {};
  if (m_pFace) {
    int first = -1;
    const BOOL pushLike = (m_dwStyle & BS_PUSHLIKE) != 0;
    if (IsCheckBox() && !pushLike) first = kFirstCheckGlyph;
    if (IsRadioButton() && !pushLike) first = kFirstRadioGlyph;
    if (IsImageOnly()) first = kFirstImageGlyph;
    if (first >= 0)
      for (int i = 0; i < 8; ++i) table[i] = m_pFace->hBitmap[first + i];
  }
  HBITMAP glyph = table[index];
  // A missing glyph falls back on the normal one, or on the pressed one for a checked state.
  // Without a face the whole table is null, and the image list is used below.
  if (!glyph) glyph = index < 4 ? table[0] : (checked ? table[1] : nullptr);
  if (glyph) {
    const CRect target = GetImageRect(glyph, TRUE);
    DrawBitmapStretched(&target, glyph, pDC->m_hDC);
  } else if (m_imageList.GetSafeHandle() && m_imageList.GetImageCount() > 0) {
    const CRect target = GetImageRect(nullptr, TRUE);
    ImageList_Draw(m_imageList.m_hImageList, checked ? 1 : index, pDC->m_hDC, target.left,
                   target.top, ILD_NORMAL);
  }
  // A flat button shows its edge only under the pointer, and not while disabled.
  if (m_bFlat && m_bHover && index != 3 && index != 7 && HoverRepaints()) {
    CKwSysCtrlFace* face = PaintingFace();
    pDC->Draw3dRect(&item, face->crColor[IDS_COLOR_TOPLEFT], face->crColor[IDS_COLOR_BOTTOMRIGHT]);
  }
}

void CKwButton::DrawSkinBackground(CDC* pDC, const RECT& rect, HBITMAP bitmap, HBITMAP pressedBitmap) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const SIZE size = BitmapSize(bitmap);
  HDC target = pDC->m_hDC;
  HDC source = ::CreateCompatibleDC(target);
  HDC memory = ::CreateCompatibleDC(target);
  // Made from the target: a new memory DC holds a monochrome bitmap, and a canvas compatible with
  // it would lose the colours.
  HBITMAP canvas = ::CreateCompatibleBitmap(target, width, height);
  HGDIOBJ oldSource = ::SelectObject(source, bitmap);
  HGDIOBJ oldMemory = ::SelectObject(memory, canvas);
  ::SetStretchBltMode(memory, COLORONCOLOR);
  ::StretchBlt(memory, 1, 1, width - 2, height - 2, source, 1, 1, size.cx - 2, size.cy - 2, SRCCOPY);
  ::SelectObject(memory, oldMemory);
  ::SelectObject(source, oldSource);
  ::DeleteDC(memory);
  ::DeleteDC(source);
  // As a brush the canvas fills the rounded shape in a single RoundRect call, which leaves the
  // corners alone. The outer pixel row that StretchBlt skipped lies under the pen's outline.
  HBRUSH brush = ::CreatePatternBrush(canvas);
  CKwSysCtrlFace* face = PaintingFace();
  HPEN pen = ::CreatePen(PS_SOLID, 1, face->crColor[IDS_COLOR_BTN_UNDERLAY]);
  // The brush origin is in device units: the pattern starts at the rectangle also when the DC's
  // viewport is moved (a parent printing its children).
  POINT origin = {rect.left, rect.top}, previousOrigin;
  ::LPtoDP(target, &origin, 1);
  ::SetBrushOrgEx(target, origin.x, origin.y, &previousOrigin);
  HGDIOBJ oldBrush = ::SelectObject(target, brush);
  HGDIOBJ oldPen = ::SelectObject(target, pen);
  ::RoundRect(target, rect.left, rect.top, rect.right, rect.bottom, 5, 5);
  ::SelectObject(target, oldPen);
  ::SelectObject(target, oldBrush);
  ::SetBrushOrgEx(target, previousOrigin.x, previousOrigin.y, nullptr);
  ::DeleteObject(pen);
  ::DeleteObject(brush);
  ::DeleteObject(canvas);
  // Equal handles mean the pressed background is being drawn, which gets a second frame one pixel
  // further in.
  if (bitmap == pressedBitmap) {
    const CRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    pDC->Draw3dRect(&inner, face->crColor[IDS_COLOR_BTN_SELECT_TOPLEFT],
                    face->crColor[IDS_COLOR_BTN_SELECT_BOTTOMRIGHT]);
  }
}

void CKwButton::DrawStateFrame(CDC* pDC, int kind, const RECT& rect) {
  CKwSysCtrlFace* face = PaintingFace();
  const COLORREF* c = face->crColor;
  COLORREF topLeft = c[IDS_COLOR_BTN_TOPLEFT], bottomRight = c[IDS_COLOR_BTN_BOTTOMRIGHT];
  // Swapping the two edge colours makes the button look sunken.
  if (kind == kFrameSelected) {
    topLeft = c[IDS_COLOR_BTN_BOTTOMRIGHT];
    bottomRight = c[IDS_COLOR_BTN_TOPLEFT];
  } else if (kind == kFrameDisabled) {
    topLeft = bottomRight = c[IDS_COLOR_GRAYBORDER];
  }
  DrawDoubleFrame(pDC, c[IDS_COLOR_BTN_UNDERLAY], topLeft, bottomRight, kind == kFrameSelected, rect);
}

void CKwButton::CopyOwnBackground(CDC* pDC, const RECT& rect) {
  CRect client;
  GetClientRect(&client);
  // The pixels are those the window shows now, read from its client area and not from pDC,
  // starting at the top left corner wherever rect lies.
  HDC window = ::GetDC(m_hWnd);
  HDC memory = ::CreateCompatibleDC(window);
  HBITMAP copy = ::CreateCompatibleBitmap(window, client.Width(), client.Height());
  HGDIOBJ old = ::SelectObject(memory, copy);
  ::BitBlt(memory, 0, 0, client.Width(), client.Height(), window, 0, 0, SRCCOPY);
  ::BitBlt(pDC->m_hDC, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, memory,
           0, 0, SRCCOPY);
  ::SelectObject(memory, old);
  ::DeleteObject(copy);
  ::DeleteDC(memory);
  ::ReleaseDC(m_hWnd, window);
}

void CKwButton::DrawFocusDots(CDC* pDC, const RECT& area) {
  // Every second pixel is set: an area from 0 to 10 gets dots at 0, 2, 4, 6 and 8.
  for (int x = area.left; x < area.right - 1; x += 2) {
    pDC->SetPixel(x, area.top, m_crFocusDot);
    pDC->SetPixel(x, area.bottom - 2, m_crFocusDot);
  }
  for (int y = area.top; y < area.bottom - 1; y += 2) {
    pDC->SetPixel(area.left, y, m_crFocusDot);
    pDC->SetPixel(area.right - 1, y, m_crFocusDot);
  }
}

void CKwButton::DrawButtonText(UINT itemState, int stateIndex, CDC* pDC) {
  if (!m_bCaption) return;
  CString caption;
  GetWindowText(caption);
  if (caption.IsEmpty()) return;
  CKwSysCtrlFace* face = PaintingFace();
  const BOOL glyphCaption = (IsCheckBox() || IsRadioButton()) && !(m_dwStyle & BS_PUSHLIKE);
  CRect area;
  if (glyphCaption) {
    GetClientRect(&area);
    HBITMAP glyph = face->hBitmap[stateIndex + (IsRadioButton() ? kFirstRadioGlyph : 0)];
    // The glyph starts 3 pixels in, so 5 leaves a gap of 2: a glyph 13 wide ends at 16 and the
    // text starts at 18.
    area.left += GetImageRect(glyph, TRUE).Width() + 5;
    area.top += 2;
  } else {
    area = GetImageRect(nullptr, FALSE);
  }
  HGDIOBJ oldFont = ::SelectObject(pDC->m_hDC, face->hFont[0]);
  COLORREF colour = StateColour(IDS_COLOR_NORMALTEXT, kCopyText);
  // The same precedence as in ButtonStateIndex: pressed or focused comes before disabled.
  if (itemState & (ODS_SELECTED | ODS_FOCUS))
    colour = StateColour(IDS_COLOR_HIGHLIGHTTEXT, kCopyPressedText);
  else if (itemState & ODS_DISABLED)
    colour = StateColour(IDS_COLOR_GRAYTEXT, kCopyGrayText);
  pDC->SetTextColor(colour);
  pDC->SetBkMode(TRANSPARENT);

  UINT flags = 0;
  const BOOL buttonKind = IsPushButtonLook() || (!m_bSkinBackground && !glyphCaption);
  if (buttonKind) {
    // Vertical centring brings horizontal centring with it here, whatever BS_LEFT or BS_RIGHT say.
    // As NormalizeButtonStyle adds BS_VCENTER by default, this is the usual case.
    if ((m_dwStyle & BS_VCENTER) == BS_VCENTER) {
      flags = DT_VCENTER | DT_CENTER;
    } else {
      flags = (m_dwStyle & BS_TOP) ? DT_TOP : DT_BOTTOM;
      if (m_dwStyle & BS_LEFT)
        flags |= DT_LEFT;
      else if (m_dwStyle & BS_RIGHT)
        flags |= DT_RIGHT;
      else
        flags |= DT_CENTER;
    }
  } else {
    flags = (m_dwStyle & BS_TOP) ? DT_TOP : ((m_dwStyle & BS_BOTTOM) ? DT_BOTTOM : DT_VCENTER);
    if ((m_dwStyle & BS_CENTER) == BS_CENTER)
      flags |= DT_CENTER;
    else if (m_dwStyle & BS_RIGHT)
      flags |= DT_RIGHT;
    else
      flags |= DT_LEFT;
  }
  const BOOL multiline = (m_dwStyle & BS_MULTILINE) != 0;
  flags |= multiline ? (DT_WORDBREAK | DT_EDITCONTROL) : DT_SINGLELINE;

  if (glyphCaption) {
    CRect extent(0, 0, 0, 0);
    // DT_CALCRECT only measures and draws nothing; the result sizes the patch behind the text.
    pDC->DrawText(caption, &extent, DT_CALCRECT | DT_SINGLELINE);
    const int boxWidth = extent.Width() + 2, boxHeight = extent.Height() + 4;
    CRect box(area.left, area.top, area.left + boxWidth, area.top + boxHeight);
    if ((m_dwStyle & BS_CENTER) == BS_CENTER)
      box.OffsetRect((area.Width() - boxWidth) / 2, 0);
    else if (m_dwStyle & BS_RIGHT)
      box.OffsetRect(area.Width() - boxWidth, 0);
    else
      box.right = area.right;
    if (!(m_dwStyle & BS_TOP) && (m_dwStyle & BS_BOTTOM))
      box.OffsetRect(0, area.bottom - boxHeight - box.top);
    // The text is drawn transparently, so the patch first removes what an earlier state left
    // there.
    pDC->FillSolidRect(&box, m_pFace ? m_pFace->crColor[IDS_COLOR_DLG] : m_crCopies[kCopyBtn]);
    if (stateIndex == 1 || stateIndex == 2 || stateIndex == 5 || stateIndex == 6) DrawFocusDots(pDC, area);
  }
  area.bottom -= 2;
  if (multiline) {
    CRect measured = area;
    pDC->DrawText(caption, &measured, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
    // DT_VCENTER works on single lines only, so a wrapped caption starts at the top and the area
    // is cut to its measured height.
    area.bottom = area.top + measured.Height();
  } else if (glyphCaption) {
    CRect measured(0, 0, 0, 0);
    pDC->DrawText(caption, &measured, DT_CALCRECT | DT_SINGLELINE);
    // Half of the spare height goes above the text: with top 2, bottom 20 and text 12 high, the
    // top moves by 3 to 5.
    area.top += (area.bottom - measured.Height() - area.top) / 2;
  }
  pDC->DrawText(caption, &area, flags);
  ::SelectObject(pDC->m_hDC, oldFont);
}

}  // namespace NS_KwWinCtrl
