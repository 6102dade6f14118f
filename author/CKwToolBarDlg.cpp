/*
 * Runs a strip of tools held in parallel tables, where one index picks a tool's window, width,
 * control id, bitmap and tip. The constructor fills the window and width tables, OnInitDialog
 * binds and dresses the controls, and LayoutToolBar then decides which of them show and where. A
 * format handler copies the current format's entry, changes it, turns it into an index in the
 * book's font or colour table, stores that in the application's current format and passes it to
 * the canvas. ShowCharFormat goes the other way and sets the tools from a character. The canvas is
 * looked up at each use and may be null.
 */
#include "author/CKwToolBarDlg.h"

#include <algorithm>
#include <cwchar>

#include "author/CKwIndexCreateDlg.h"
#include "author/CKwIndexEditDlg.h"
#include "author/CKwPageBackDlg.h"
#include "author/CKwSelectFileDlg.h"
#include "author/CPagoraApp.h"
#include "author/CPagoraDlg.h"
#include "book/BookText.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"

using NS_KwWinCtrl::CKwTransButton;

namespace {

// Index into the default face's font array, not a point size.
constexpr int kComboFont = 2;
constexpr int kComboItemHeight = 20;
constexpr int kToolHeight = 20;
constexpr int kToolTop = 1;
constexpr int kPickerWidth = 34;

// Bitmap base name and tip of each tool in layout order (the combo boxes have neither).
struct ToolLook {
  const wchar_t* pszBitmap;
  const wchar_t* pszTip;
};
// The order must match kToolBarItems and the constructor's pTools, because the same index is used
// in all three. A tool put in one table alone would shift the bitmaps, tips and ids of those after
// it.
constexpr ToolLook kToolLooks[kToolBarItemCount] = {
    {L"btnBkAudio", L"背景音乐..."},      {L"btnBkImage", L"封面背景..."},
    {L"btnAddPage", L"新增页"},           {L"btnDelPage", L"删除页"},
    {L"btnIndexEdit", L"目录编辑"},       {L"btnIndexCreate", L"添加本页目录索引..."},
    {L"btnPageSettings", L"页面设置..."}, {L"btnInsertText", L"导入文本..."},
    {L"btnInsertImage", L"插入图片..."},  {L"btnInsertFlash", L"插入Flash动画..."},
    {L"btnCut", L"剪切"},                 {L"btnCopy", L"复制"},
    {L"btnPaste", L"粘贴"},               {L"btnUndo", L"撤销"},
    {L"btnRedo", L"恢复"},                {L"btnFind", L"查找"},
    {L"btnReplace", L"替换"},             {nullptr, nullptr},
    {nullptr, nullptr},                   {nullptr, nullptr},
    {L"btnTextColor", L"文字颜色"},       {L"btnTextOutColor", L"文字轮廓颜色"},
    {L"btnBold", L"加粗"},                {L"btnItalic", L"倾斜"},
    {L"btnUnderline", L"下划线"},         {L"btnStrikeOut", L"删除线"},
    {L"btnMiddle", L"居中"}};

// Positions in the tool tables: 17 to 19 are the combo boxes, 20 and 21 the colour pickers.
// ButtonOf and InitPickers cast by these numbers, so they must move along when a tool is inserted
// before them.
constexpr int kFirstCombo = 17;
constexpr int kTextColorItem = 20;
constexpr int kOutlineColorItem = 21;

// Callback for FillFontNames, with the combo box to fill passed as lParam. A font with several
// character sets arrives here several times; the repeats are removed after the enumeration.
int CALLBACK AddFontFamily(const LOGFONTW* pLogFont, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  // Vertical ("@") faces are not offered.
  if (!std::wcschr(pLogFont->lfFaceName, L'@'))
    reinterpret_cast<NS_KwWinCtrl::CKwComboBox*>(lParam)->AddString(pLogFont->lfFaceName);
  // A nonzero result keeps the enumeration going; zero would end it at this font.
  return 1;
}

}  // namespace

// The combo boxes report through CBN_SELCHANGE; the colour pickers and check tools report through
// BN_CLICKED like the plain buttons.
BEGIN_MESSAGE_MAP(CKwToolBarDlg, NS_KwWinCtrl::CKwChildDialog)
  ON_BN_CLICKED(IDC_BTN_BKAUDIO, &CKwToolBarDlg::OnBkAudio)
  ON_BN_CLICKED(IDC_BTN_ADDPAGE, &CKwToolBarDlg::OnAddPage)
  ON_BN_CLICKED(IDC_BTN_DELPAGE, &CKwToolBarDlg::OnDelPage)
  ON_BN_CLICKED(IDC_BTN_BKIMAGE, &CKwToolBarDlg::OnBkImage)
  ON_BN_CLICKED(IDC_BTN_INDEXEDIT, &CKwToolBarDlg::OnIndexEdit)
  ON_BN_CLICKED(IDC_BTN_INDEXCREATE, &CKwToolBarDlg::OnIndexCreate)
  ON_BN_CLICKED(IDC_BTN_INSERTIMAGE, &CKwToolBarDlg::OnInsertImage)
  ON_BN_CLICKED(IDC_BTN_INSERTFLASH, &CKwToolBarDlg::OnInsertFlash)
  ON_CBN_SELCHANGE(IDC_COMBO_FONTNAME, &CKwToolBarDlg::OnFontName)
  ON_CBN_SELCHANGE(IDC_COMBO_FONTSIZE, &CKwToolBarDlg::OnFontSize)
  ON_CBN_SELCHANGE(IDC_COMBO_EFFECT, &CKwToolBarDlg::OnEffect)
  ON_BN_CLICKED(IDC_TEXTCOLOR, &CKwToolBarDlg::OnTextColor)
  ON_BN_CLICKED(IDC_TEXTOUTCOLOR, &CKwToolBarDlg::OnOutlineColor)
  ON_BN_CLICKED(IDC_CHK_BOLD, &CKwToolBarDlg::OnBold)
  ON_BN_CLICKED(IDC_CHK_ITALIC, &CKwToolBarDlg::OnItalic)
  ON_BN_CLICKED(IDC_CHK_UNDERLINE, &CKwToolBarDlg::OnUnderline)
  ON_BN_CLICKED(IDC_CHK_MIDDLE, &CKwToolBarDlg::OnMiddle)
  ON_BN_CLICKED(IDC_CHK_STRIKEOUT, &CKwToolBarDlg::OnStrikeOut)
  ON_BN_CLICKED(IDC_BTN_INSERTTEXT, &CKwToolBarDlg::OnInsertText)
  ON_BN_CLICKED(IDC_BTN_CUT, &CKwToolBarDlg::OnCut)
  ON_BN_CLICKED(IDC_BTN_COPY, &CKwToolBarDlg::OnCopy)
  ON_BN_CLICKED(IDC_BTN_PASTE, &CKwToolBarDlg::OnPaste)
END_MESSAGE_MAP()

CKwToolBarDlg::CKwToolBarDlg() : CKwChildDialog(IDD_PAGORA_TOOLBAR) {
  // Slot i stands for size 10 + i, so the 14 filled slots run from 10 to 23. The last slot of the
  // array keeps its zero size and is not offered.
  for (int i = 0; i < kSizeCount; ++i) {
    m_sizes[i].fSize = static_cast<float>(kFirstSize + i);
    m_sizes[i].strLabel.Format(L"%d", kFirstSize + i);
  }
  // Controls of different classes are kept as plain CWnd pointers so that binding and layout can
  // loop over them. They point at members of this dialog, so nothing here is to be deleted.
  CWnd* const pTools[kToolBarItemCount] = {
      &m_btnBkAudio, &m_btnBkImage, &m_btnAddPage, &m_btnDelPage, &m_btnIndexEdit,
      &m_btnIndexCreate, &m_btnPageSettings, &m_btnInsertText, &m_btnInsertImage,
      &m_btnInsertFlash, &m_btnCut, &m_btnCopy, &m_btnPaste, &m_btnUndo, &m_btnRedo, &m_btnFind,
      &m_btnReplace, &m_cmbFontName, &m_cmbFontSize, &m_cmbEffect, &m_pickTextColor,
      &m_pickOutlineColor, &m_chkBold, &m_chkItalic, &m_chkUnderline, &m_chkStrikeOut,
      &m_chkMiddle};
  for (int i = 0; i < kToolBarItemCount; ++i) {
    m_pLayoutWnd[i] = pTools[i];
    m_nLayoutWidth[i] = kToolBarItems[i].nWidth;
  }
}

// Gives the tool as a button, or null for the combo boxes and pickers at 17 to 21. The downcast
// holds because the entries outside that range are CKwTransButton members, the check tools
// included.
CKwTransButton* CKwToolBarDlg::ButtonOf(int nItem) {
  if (nItem >= kFirstCombo && nItem <= kOutlineColorItem) return nullptr;
  return static_cast<CKwTransButton*>(m_pLayoutWnd[nItem]);
}

void CKwToolBarDlg::DoDataExchange(CDataExchange* pDX) {
  CKwChildDialog::DoDataExchange(pDX);
  // Binds the buttons and the two pickers to their dialog items. The combo boxes are passed over
  // here because InitCombos attaches them itself.
  for (int i = 0; i < kToolBarItemCount; ++i)
    if (ButtonOf(i) || i == kTextColorItem || i == kOutlineColorItem)
      DDX_Control(pDX, static_cast<int>(kToolBarItems[i].nId), *m_pLayoutWnd[i]);
}

BOOL CKwToolBarDlg::OnInitDialog() {
  CKwChildDialog::OnInitDialog();
  // A bitmap already held is freed before its handle is overwritten, otherwise it would leak.
  if (m_hBandBitmap) ::DeleteObject(m_hBandBitmap);
  m_hBandBitmap = NS_KwWinCtrl::LoadSkinBitmap(L"ChildDialogCaption");
  CreateBkAudioDialog();
  InitButtons();
  InitCombos();
  InitPickers();
  return TRUE;
}

// The playlist window lives as long as the toolbar: shown on request, hidden when closed, its
// playback going on in between.
void CKwToolBarDlg::CreateBkAudioDialog() {
  // If the window can't be created the toolbar still comes up, only without a placed playlist
  // window.
  if (!m_dlgBkAudio.Create(IDD_KW_BKAUDIO, this)) return;
  CRect rcClient;
  m_dlgBkAudio.GetClientRect(&rcClient);
  m_dlgBkAudio.MoveWindow(100, 100, rcClient.Width(), rcClient.Height());
  m_dlgBkAudio.ShowWindow(SW_HIDE);
}

void CKwToolBarDlg::OnBkAudio() { m_dlgBkAudio.ShowInFront(); }

void CKwToolBarDlg::InitButtons() {
  for (int i = 0; i < kToolBarItemCount; ++i) {
    CKwTransButton* pButton = ButtonOf(i);
    // The combo boxes have null names in kToolLooks and must not reach the loader; the pickers get
    // their bitmaps in InitPickers.
    if (!pButton) continue;
    HBITMAP hStates[4];
    LoadButtonBitmaps(kToolLooks[i].pszBitmap, hStates);
    pButton->m_hBitmapU = hStates[0];
    pButton->m_hBitmapF = hStates[1];
    pButton->m_hBitmapD = hStates[2];
    pButton->m_hBitmapX = hStates[3];
    pButton->SetToolTipText(kToolLooks[i].pszTip);
  }
}

void CKwToolBarDlg::InitCombos() {
  const HFONT hFont = NS_KwWinCtrl::GetDefaultFace()->hFont[kComboFont];
  const UINT nIds[] = {IDC_COMBO_FONTNAME, IDC_COMBO_FONTSIZE, IDC_COMBO_EFFECT};
  NS_KwWinCtrl::CKwComboBox* pCombos[] = {&m_cmbFontName, &m_cmbFontSize, &m_cmbEffect};
  for (int i = 0; i < 3; ++i) {
    pCombos[i]->AttachDlgItem(nIds[i], this);
    pCombos[i]->SetFont(hFont);
    pCombos[i]->SetItemHeight(kComboItemHeight);
  }
  FillFontNames();
  // Rows are added in slot order, since OnFontSize uses the selected row as an index into m_sizes.
  for (int i = 0; i < kSizeCount; ++i) m_cmbFontSize.AddString(m_sizes[i].strLabel);
  // The row number is itself the effect value: OnEffect stores the selected row in the format and
  // ShowCharFormat selects a row by the effect. Reordering these labels would change what each one
  // applies.
  for (const wchar_t* pszEffect : {L"普通", L"空心", L"阴影"}) m_cmbEffect.AddString(pszEffect);
  m_cmbEffect.SetCurSel(0, FALSE);
}

void CKwToolBarDlg::FillFontNames() {
  m_cmbFontName.ResetContent();
  m_cmbFontName.SetText(L"");
  CClientDC dc(this);
  LOGFONTW lf = {};
  // DEFAULT_CHARSET with an empty face name asks GDI for the fonts of all character sets, which is
  // why one family can be reported more than once.
  lf.lfCharSet = DEFAULT_CHARSET;
  ::EnumFontFamiliesExW(dc.m_hDC, &lf, AddFontFamily, reinterpret_cast<LPARAM>(&m_cmbFontName), 0);
  // The list is sorted: a family enumerated for several character sets stands in a row.
  CString strNext, strThis;
  // Walks from the end so that a deletion only shifts rows already visited. With Arial, Arial,
  // Arial, Tahoma, row 3 is only remembered, row 2 differs from it, row 1 deletes row 2 and row 0
  // deletes row 1, leaving Arial, Tahoma.
  for (int i = m_cmbFontName.GetCount() - 1; i >= 0; --i) {
    m_cmbFontName.GetLBText(i, strThis);
    // On the first pass there is no row below, and the count test keeps the still unset strNext
    // out of the comparison.
    if (i + 1 < m_cmbFontName.GetCount() && strThis == strNext) m_cmbFontName.DeleteString(i + 1);
    strNext = strThis;
  }
}

void CKwToolBarDlg::InitPickers() {
  for (int i : {kTextColorItem, kOutlineColorItem}) {
    auto* pPicker = static_cast<NS_KwWinCtrl::CKwColorPicker*>(m_pLayoutWnd[i]);
    // Sets the size only; the position comes later from LayoutToolBar, which also applies the
    // width from the layout table.
    pPicker->SetWindowPos(nullptr, 0, 0, kPickerWidth, kToolHeight, SWP_NOMOVE | SWP_NOZORDER);
    LoadButtonBitmaps(kToolLooks[i].pszBitmap, pPicker->m_hMainBitmaps);
    LoadButtonBitmaps(L"btnArrow", pPicker->m_hArrowBitmaps);
    pPicker->SetToolTipText(kToolLooks[i].pszTip);
  }
}

// Null while the application has no main dialog, so callers test the result before using it.
CPagoraAreaDlg* CKwToolBarDlg::Canvas() {
  CPagoraDlg* pMain = GetPagoraApp().pMainDlg;
  return pMain ? &pMain->m_dlgArea : nullptr;
}

void CKwToolBarDlg::LayoutToolBar(int nSection) {
  // A section number out of range leaves the previous background title and tip in place.
  if (nSection >= 0 && nSection < SectionId::Count) {
    m_strBkTitle = SectionBackgroundTitle(nSection);
    m_btnBkImage.SetToolTipText(m_strBkTitle + L"...");
  }
  const std::vector<ToolBarPlacement> placed =
      LayoutToolBarItems(nSection, GetPagoraApp().doc.nBookType);
  auto placeOf = [&](int i) {
    // Placements are matched by control id, since the list holds only the tools to be shown and
    // its positions differ from the table's. An end result means the tool has no place in this
    // section.
    return std::find_if(placed.begin(), placed.end(), [&](const ToolBarPlacement& p) {
      return p.nId == kToolBarItems[i].nId;
    });
  };
  // The tools overlap one another while they move one by one, and a tool moved onto a place
  // another still covers keeps that one's pixels. Every tool that leaves or moves is hidden
  // first; shown again at its new place, it paints itself whole.
  for (int i = 0; i < kToolBarItemCount; ++i) {
    CWnd* pTool = m_pLayoutWnd[i];
    // A tool whose window doesn't exist yet can't be measured or moved, so both passes skip it.
    if (!pTool->m_hWnd) continue;
    const auto it = placeOf(i);
    CRect rc;
    pTool->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // A tool already at its exact rectangle stays visible, which spares it a needless repaint. For
    // a tool placed at x = 2 that rectangle runs from 2 to 2 plus its width, and from 1 to 21
    // vertically.
    if (it == placed.end() || rc != CRect(it->x, kToolTop, it->x + m_nLayoutWidth[i],
                                          kToolTop + kToolHeight)) {
      pTool->ShowWindow(SW_HIDE);
    }
  }
  for (int i = 0; i < kToolBarItemCount; ++i) {
    CWnd* pTool = m_pLayoutWnd[i];
    const auto it = placeOf(i);
    if (!pTool->m_hWnd || it == placed.end()) continue;
    pTool->SetWindowPos(nullptr, it->x, kToolTop, m_nLayoutWidth[i], kToolHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    pTool->ShowWindow(SW_SHOW);
  }
}

// Changes only what the tools display; the application's current format is left as it is.
void CKwToolBarDlg::ShowCharFormat(const CharItem& record) {
  const BookDocument& doc = GetPagoraApp().doc;
  // A damaged index shows the book's first font and colour.
  const FontItem font = FontOfIndex(doc, record.nFont);
  m_cmbFontName.SetText(font.szFaceName);
  CString strSize;
  strSize.Format(L"%d", font.nSize);
  // Set as text rather than as a selection, so a size outside the 10 to 23 of the list is still
  // shown.
  m_cmbFontSize.SetText(strSize);
  // An effect value other than these two shows as the first row, so a stray value never becomes a
  // row number.
  const bool bEffect = record.nEffect == TextEffect::Hollow || record.nEffect == TextEffect::Shadow;
  m_cmbEffect.SetCurSel(bEffect ? record.nEffect : 0, FALSE);
  // Any weight other than FW_NORMAL counts as bold here, not just FW_BOLD.
  m_chkBold.SetCheck(font.nWeight != FW_NORMAL, TRUE);
  m_chkItalic.SetCheck(font.bItalic, TRUE);
  m_chkUnderline.SetCheck(font.bUnderline, TRUE);
  m_chkMiddle.SetCheck(record.bCentered, TRUE);
  // Shown only: a picker's notice would apply its colour to the selection and mark the book.
  m_pickTextColor.ShowColor(ColorOfIndex(doc, record.nColor));
  m_pickOutlineColor.ShowColor(ColorOfIndex(doc, record.nOutlineColor));
}

void CKwToolBarDlg::OnAddPage() {
  GetPagoraApp().doc.bModified = 1;
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->AddPage();
}

void CKwToolBarDlg::OnDelPage() {
  GetPagoraApp().doc.bModified = 1;
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->DeletePage();
}

void CKwToolBarDlg::OnBkImage() {
  // The canvas is needed before the dialog opens, because its shown section decides whose
  // background is edited.
  CPagoraAreaDlg* pCanvas = Canvas();
  if (!pCanvas) return;
  // The dialog marks the book modified itself when OK changed the background.
  if (EditSectionBackground(GetPagoraApp().doc, pCanvas->m_nSection, m_strBkTitle, this) != IDOK)
    return;
  pCanvas->FocusActiveTextBox();
  pCanvas->Invalidate(TRUE);
}

void CKwToolBarDlg::OnIndexEdit() {
  BookDocument& doc = GetPagoraApp().doc;
  CKwIndexEditDlg dialog(doc, this);
  if (dialog.DoModal() != IDOK) return;
  doc.bModified = 1;
  if (CPagoraAreaDlg* pCanvas = Canvas()) {
    // The links of the old catalogue go before the page is built again from the edited one, so
    // they can't remain beside the new ones. The section's first page is taken without a test and
    // has to exist.
    pCanvas->DestroyLinks();
    pCanvas->RenderCatalogPage(doc.sections[SectionId::Catlog].arrPages[0]);
  }
}

void CKwToolBarDlg::OnIndexCreate() {
  CPagoraAreaDlg* pCanvas = Canvas();
  if (!pCanvas) return;
  BookDocument& doc = GetPagoraApp().doc;
  CKwIndexCreateDlg dialog(doc, this);
  // The page number and a suggested title, the first line of the page's text, are set before
  // DoModal so that the dialog opens with them.
  dialog.nPage = pCanvas->m_nPage;
  dialog.strTitle = pCanvas->GetFirstLineText();
  if (dialog.DoModal() == IDOK) doc.bModified = 1;
}

void CKwToolBarDlg::OnInsertImage() {
  CKwSelectFileDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  // The choices are read after the window has closed; the dialog object still holds them.
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->InsertImages(dialog.nSide, dialog.arrPaths);
}


void CKwToolBarDlg::OnInsertFlash() {
  CFileDialog dialog(TRUE, L".swf", L"", OFN_EXPLORER, L"Flash动画文件(*.swf)|*.swf||", this);
  if (dialog.DoModal() != IDOK) return;
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->InsertFlash(dialog.GetPathName());
}




// Last step of the font handlers. Characters refer to a font by its index, so a changed font is
// looked up or added as an entry of its own instead of altering the current one, which other text
// may still use.
void CKwToolBarDlg::ApplyFontItem(FontItem& font) {
  CPagoraApp& app = GetPagoraApp();
  const int nFont = FindOrAddFont(app.doc, font);
  // Stored even without a canvas, so the next font change builds on this one.
  app.curFormat.nFont = nFont;
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->ApplyFont(nFont);
}

void CKwToolBarDlg::OnFontName() {
  const int nSel = m_cmbFontName.GetSelection();
  if (nSel < 0) return;
  CString strFace;
  m_cmbFontName.GetLBText(nSel, strFace);
  // Works on a copy, so size, weight and the other attributes of the current font carry over and
  // only the face changes.
  FontItem font = FontOfIndex(GetPagoraApp().doc, GetPagoraApp().curFormat.nFont);
  CopyFaceName(font.szFaceName, strFace);
  ApplyFontItem(font);
}

void CKwToolBarDlg::OnFontSize() {
  const int nSel = m_cmbFontSize.GetSelection();
  // The bound is the number of filled slots, not the array size. Row 4, for example, gives size
  // 14.
  if (nSel < 0 || nSel >= kSizeCount) return;
  FontItem font = FontOfIndex(GetPagoraApp().doc, GetPagoraApp().curFormat.nFont);
  font.nSize = static_cast<int>(m_sizes[nSel].fSize);
  ApplyFontItem(font);
}

void CKwToolBarDlg::OnEffect() {
  CPagoraApp& app = GetPagoraApp();
  // No selection, a negative row, counts as row 0, the plain effect.
  const int nEffect = std::max(0, m_cmbEffect.GetSelection());
  // A COLORREF has red in its lowest byte, so an effect gives green text with a red outline. Going
  // back to plain sets both colours to black, replacing any colour picked before.
  const COLORREF crText = nEffect ? kEffectText : RGB(0, 0, 0);
  const COLORREF crOutline = nEffect ? kEffectOutline : RGB(0, 0, 0);
  // The colours are for what is typed next: the selection takes only the effect.
  m_pickTextColor.ShowColor(crText);
  m_pickOutlineColor.ShowColor(crOutline);
  app.curFormat.nColor = FindOrAddColor(app.doc, crText);
  app.curFormat.nOutlineColor = FindOrAddColor(app.doc, crOutline);
  app.curFormat.nEffect = nEffect;
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->ApplyEffect(nEffect);
}

void CKwToolBarDlg::OnTextColor() {
  CPagoraApp& app = GetPagoraApp();
  app.curFormat.nColor = FindOrAddColor(app.doc, m_pickTextColor.GetColor());
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->ApplyTextColor(app.curFormat.nColor);
}

void CKwToolBarDlg::OnOutlineColor() {
  CPagoraApp& app = GetPagoraApp();
  app.curFormat.nOutlineColor = FindOrAddColor(app.doc, m_pickOutlineColor.GetColor());
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->ApplyOutlineColor(app.curFormat.nOutlineColor);
}

// Bold and underline exclude each other, as do italic and underline, while bold and italic may be
// combined. Each handler clears the excluded attributes both in the font and on their check tools,
// so the toolbar keeps matching the font it applies.
void CKwToolBarDlg::OnBold() {
  FontItem font = FontOfIndex(GetPagoraApp().doc, GetPagoraApp().curFormat.nFont);
  if (m_chkBold.GetChecked()) {
    font.nWeight = FW_BOLD;
    font.bUnderline = font.bStrikeOut = 0;
    m_chkUnderline.SetCheck(0, TRUE);
    m_chkStrikeOut.SetCheck(0, TRUE);
  } else {
    // Switching bold off doesn't bring back an underline that was cleared when it was switched on.
    font.nWeight = FW_NORMAL;
  }
  ApplyFontItem(font);
}

void CKwToolBarDlg::OnItalic() {
  FontItem font = FontOfIndex(GetPagoraApp().doc, GetPagoraApp().curFormat.nFont);
  font.bItalic = m_chkItalic.GetChecked() ? 1 : 0;
  // Only switching italic on clears the others; switching it off leaves the rest of the font
  // alone.
  if (font.bItalic) {
    font.bUnderline = font.bStrikeOut = 0;
    m_chkUnderline.SetCheck(0, TRUE);
    m_chkStrikeOut.SetCheck(0, TRUE);
  }
  ApplyFontItem(font);
}

void CKwToolBarDlg::OnUnderline() {
  FontItem font = FontOfIndex(GetPagoraApp().doc, GetPagoraApp().curFormat.nFont);
  font.bUnderline = m_chkUnderline.GetChecked() ? 1 : 0;
  if (font.bUnderline) {
    // The counterpart of OnBold and OnItalic: underlining a bold italic font gives a normal
    // weight, upright, underlined one.
    font.nWeight = FW_NORMAL;
    font.bItalic = 0;
    m_chkBold.SetCheck(0, TRUE);
    m_chkItalic.SetCheck(0, TRUE);
  }
  ApplyFontItem(font);
}

// Centring belongs to the character format and not to the font, so no font entry is looked up or
// added.
void CKwToolBarDlg::OnMiddle() {
  CPagoraApp& app = GetPagoraApp();
  app.curFormat.bCentered = m_chkMiddle.GetChecked() ? 1 : 0;
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->ApplyCentred(app.curFormat.bCentered);
}

// The strike-out changes no text; like every formatting tool it gives the keys back to the box.
void CKwToolBarDlg::OnStrikeOut() {
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->FocusActiveTextBox();
}

void CKwToolBarDlg::OnInsertText() {
  CFileDialog dialog(TRUE, L".txt", L"", OFN_EXPLORER, L"文本文件(*.txt)|*.txt||", this);
  if (dialog.DoModal() != IDOK) return;
  CPagoraAreaDlg* pCanvas = Canvas();
  if (!pCanvas) return;
  pCanvas->ImportTextFile(dialog.GetPathName());
  // The dialog gave the keys back to this button: what is typed next goes into the text.
  pCanvas->FocusActiveTextBox();
}

// The three clipboard tools leave the work to the canvas and do nothing while there is none.
void CKwToolBarDlg::OnCut() {
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->CutText();
}

void CKwToolBarDlg::OnCopy() {
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->CopyText();
}

void CKwToolBarDlg::OnPaste() {
  if (CPagoraAreaDlg* pCanvas = Canvas()) pCanvas->PasteText();
}
