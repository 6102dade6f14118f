/*
 * Edits a section's background on copies of its fields. EditSectionBackground loads them with
 * SetBackground, runs the dialog, and after IDOK fetches them with GetBackground, compares, and
 * copies them into the document. Inner sections may combine image and colour through check boxes,
 * while the others choose one through radio buttons; IsInnerSection decides this for set-up,
 * painting and OK alike. The palette writes crColor through the owner interface, and OnPaint
 * previews the current fields.
 */
#include "author/CKwPageBackDlg.h"

#include "author/CKwImageProcess.h"
#include "author/CPagoraApp.h"
#include "author/PageBackPreview.h"
#include "book/UntakenFiles.h"
#include "resources/author/resource.h"

using NS_KwWinCtrl::CKwDialog;

namespace {

// Pairs of label and patterns separated by bars, closed by a double bar as CFileDialog expects;
// nFilterIndex 1 in OnBrowse preselects the first pair.
const wchar_t kImageFilter[] =
    L"Supported files|*.jpg;*.jpeg;*.gif;*.bmp;*.dib;*.png;*.tif;*.tiff;*.jpe|"
    L"JPG files(*.jpg;*.jpeg)|*.jpg;*.jpeg|"
    L"GIF files(*.gif)|*.gif|"
    L"BMP files(*.bmp,*.dib)|*.bmp;*.dib|"
    L"MNG files(*.mng;*.jng)|*.mng;*.jng|"
    L"PNG files(*.png)|*.png|"
    L"TIF files(*.tif;*.tiff)|*.tif;*.tiff|"
    L"JPE files(*.jpe)|*.jpe||";

void FillRect(CDC& dc, const RECT& rc, COLORREF color) {
  HBRUSH hBrush = ::CreateSolidBrush(color);
  ::FillRect(dc.m_hDC, &rc, hBrush);
  ::DeleteObject(hBrush);
}

}  // namespace

void CopySectionBackground(const BookSection& source, BookSection& target) {
  target.bUseColor = source.bUseColor;
  target.crColor = source.crColor;
  // A source without a picture leaves the target's picture in place, even when the has-image flag
  // copied next is off.
  if (source.imgBack.IsValid()) target.imgBack = source.imgBack;
  target.bHasImage = source.bHasImage;
  target.bStretch = source.bStretch;
  target.bShowLines = source.bShowLines;
}

INT_PTR EditSectionBackground(BookDocument& doc, int nSection, const CString& strCaption,
                              CWnd* pParent) {
  BookSection& section = doc.sections[nSection];
  CKwPageBackDlg dialog(pParent);
  dialog.nSection = nSection;
  dialog.strCaption = strCaption;
  dialog.SetBackground(section);
  const INT_PTR result = dialog.DoModal();
  if (result != IDOK) return result;
  BookSection edited;
  dialog.GetBackground(edited);
  // Compared before the copy below overwrites the section. Pictures are not compared by content:
  // having loaded one during this run counts as a change.
  if (dialog.ImageLoaded() || edited.bUseColor != section.bUseColor ||
      edited.crColor != section.crColor || edited.bHasImage != section.bHasImage ||
      edited.bStretch != section.bStretch || edited.bShowLines != section.bShowLines)
    doc.bModified = 1;
  CopySectionBackground(edited, section);
  return result;
}

BEGIN_MESSAGE_MAP(CKwPageBackDlg, CKwDialog)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_BN_CLICKED(IDC_BACK_IMAGERADIO, &CKwPageBackDlg::OnImageRadio)
  ON_BN_CLICKED(IDC_BACK_COLORRADIO, &CKwPageBackDlg::OnColorRadio)
  ON_BN_CLICKED(IDC_BACK_IMAGECHECK, &CKwPageBackDlg::OnImageCheck)
  ON_BN_CLICKED(IDC_BACK_LINES, &CKwPageBackDlg::OnLinesCheck)
  ON_CBN_SELCHANGE(IDC_BACK_MODE, &CKwPageBackDlg::OnModeChange)
  ON_BN_CLICKED(IDC_BACK_BROWSE, &CKwPageBackDlg::OnBrowse)
END_MESSAGE_MAP()

CKwPageBackDlg::CKwPageBackDlg(CWnd* pParent) : CKwDialog(IDD_PAGE_BACK), palette(this) {
  m_pParentWnd = pParent;
}

void CKwPageBackDlg::SetBackground(const BookSection& section) {
  bUseColor = section.bUseColor;
  crColor = section.crColor;
  bHasImage = section.bHasImage;
  imgBack = section.imgBack;
  nImageMode = section.bStretch;
  bShowLines = section.bShowLines;
}

void CKwPageBackDlg::GetBackground(BookSection& section) const {
  section.bUseColor = bUseColor;
  section.crColor = crColor;
  section.bHasImage = bHasImage;
  section.imgBack = imgBack;
  section.bStretch = nImageMode;
  section.bShowLines = bShowLines;
}

// Relies on the section ids from Preface to Content being consecutive, both ends included.
BOOL CKwPageBackDlg::IsInnerSection() const {
  return nSection >= SectionId::Preface && nSection <= SectionId::Content;
}

void CKwPageBackDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  // DoDataExchange can run more than once, and the combo may be attached just the first time.
  if (!m_cboMode.m_hWnd) m_cboMode.AttachDlgItem(IDC_BACK_MODE, this);
}

int CKwPageBackDlg::OnCreate(LPCREATESTRUCTW lpCreateStruct) {
  if (CKwDialog::OnCreate(lpCreateStruct) == -1) return -1;
  // WM_CREATE arrives before the template's controls exist, so the placeholder cannot be measured
  // yet. The position here is provisional; OnInitDialog moves the palette onto IDC_BACK_PALETTE.
  palette.Create(IDD_COLOR_PANEL, this);
  palette.MoveWindow(20, 200, 200, 200);
  palette.ShowWindow(SW_SHOW);
  return 0;
}

BOOL CKwPageBackDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  SetWindowText(strCaption);
  const BOOL bInner = IsInnerSection();
  GetDlgItem(IDC_BACK_IMAGERADIO)->ShowWindow(bInner ? SW_HIDE : SW_SHOW);
  GetDlgItem(IDC_BACK_COLORRADIO)->ShowWindow(bInner ? SW_HIDE : SW_SHOW);
  GetDlgItem(IDC_BACK_IMAGECHECK)->ShowWindow(bInner ? SW_SHOW : SW_HIDE);
  // The colour check box is hidden for every section, yet for inner ones it carries bUseColor from
  // here to OnOK, which reads it back.
  GetDlgItem(IDC_BACK_COLORCHECK)->ShowWindow(SW_HIDE);
  GetDlgItem(IDC_BACK_LINES)->ShowWindow(bInner ? SW_SHOW : SW_HIDE);
  GetDlgItem(IDC_BACK_COLORLABEL)->ShowWindow(bInner ? SW_SHOW : SW_HIDE);
  if (bInner) {
    CheckDlgButton(IDC_BACK_IMAGECHECK, bHasImage ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_BACK_COLORCHECK, bUseColor ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_BACK_LINES, bShowLines ? BST_CHECKED : BST_UNCHECKED);
  } else {
    CheckDlgButton(bUseColor ? IDC_BACK_COLORRADIO : IDC_BACK_IMAGERADIO, BST_CHECKED);
  }
  // The row number is the mode itself: row 0 tiles, row 1 stretches. The order must match
  // nImageMode, which DrawImage tests and the section stores as bStretch.
  m_cboMode.AddString(L"平铺");
  m_cboMode.AddString(L"拉伸");
  m_cboMode.SetCurSel(nImageMode, FALSE);
  m_cboMode.Invalidate();

  CRect rcPalette;
  GetDlgItem(IDC_BACK_PALETTE)->GetWindowRect(&rcPalette);
  // GetWindowRect gives screen coordinates, while MoveWindow on a child needs the dialog's client
  // coordinates.
  ScreenToClient(&rcPalette);
  palette.MoveWindow(rcPalette.left, rcPalette.top, rcPalette.Width(), rcPalette.Height());
  palette.SelectColor(crColor);

  const CPagoraApp& app = GetPagoraApp();
  rcPreview = PagePreviewRect(app.doc.nPageWidth, app.doc.nPageHeight, app.fScale);
  CString strSize;
  // The stored width is halved for display: a book 1600 wide and 600 high shows "800 x 600 像素".
  strSize.Format(L"%d x %d 像素", app.doc.nPageWidth / 2, app.doc.nPageHeight);
  SetDlgItemText(IDC_BACK_SIZE, strSize);
  return TRUE;
}

void CKwPageBackDlg::InvalidatePreview() {
  if (m_hWnd) InvalidateRect(&rcPreview, TRUE);
}

// For the sections with radio buttons the two flags exclude each other, so each handler sets both.
void CKwPageBackDlg::OnImageRadio() {
  bUseColor = 0;
  bHasImage = 1;
  Invalidate();
}

void CKwPageBackDlg::OnColorRadio() {
  bUseColor = 1;
  bHasImage = 0;
  Invalidate();
}

void CKwPageBackDlg::OnImageCheck() {
  // bUseColor is left alone, since an inner section may have an image and a colour together.
  bHasImage = IsDlgButtonChecked(IDC_BACK_IMAGECHECK) == BST_CHECKED;
  Invalidate();
}

void CKwPageBackDlg::OnLinesCheck() {
  // No repaint is needed, because the preview does not draw the lines.
  bShowLines = IsDlgButtonChecked(IDC_BACK_LINES) == BST_CHECKED;
}

void CKwPageBackDlg::OnModeChange() {
  nImageMode = m_cboMode.GetSelection();
  Invalidate();
}

void CKwPageBackDlg::OnBrowse() {
  CFileDialog dialog(TRUE, L"bmp", nullptr, OFN_FILEMUSTEXIST, kImageFilter, this);
  dialog.m_ofn.lpstrTitle = L"打开图像文件...";
  dialog.m_ofn.nFilterIndex = 1;
  // lpstrInitialDir keeps just a pointer, so this local string must live until DoModal returns.
  const CString strFolder = GetPagoraApp().strBkImagesDir;
  dialog.m_ofn.lpstrInitialDir = strFolder;
  if (dialog.DoModal() != IDOK) return;
  PictureRefusal why;
  // A file that does not load leaves the former picture and m_bImageLoaded untouched.
  if (!ReadPictureFile(imgBack, dialog.GetPathName(), &why)) {
    TellUntakenFiles({UnloadedPicture(dialog.GetPathName(), why)});
    return;
  }
  m_bImageLoaded = TRUE;
  Invalidate();
}

// Returning without EndDialog keeps the dialog open after a message. Fields may already have
// changed by then, but the caller takes them over only after IDOK.
void CKwPageBackDlg::OnOK() {
  if (IsInnerSection()) {
    const BOOL bColor = IsDlgButtonChecked(IDC_BACK_COLORCHECK) == BST_CHECKED;
    const BOOL bImage = IsDlgButtonChecked(IDC_BACK_IMAGECHECK) == BST_CHECKED;
    if (bColor) {
      bUseColor = 1;
      crColor = palette.GetSelectedColor();
    }
    if (bImage) {
      bHasImage = 1;
      if (!imgBack.IsValid()) {
        AfxMessageBox(L"请选择背景图片!", MB_OK);
        return;
      }
    }
    if (!bColor && !bImage) {
      AfxMessageBox(L"请选择背景方式(图片或颜色)!", MB_OK);
      return;
    }
  } else if (IsDlgButtonChecked(IDC_BACK_COLORRADIO) == BST_CHECKED) {
    bUseColor = 1;
    bHasImage = 0;
    crColor = palette.GetSelectedColor();
  } else {
    bUseColor = 0;
    bHasImage = 1;
    if (!imgBack.IsValid()) {
      AfxMessageBox(L"请选择背景图片!", MB_OK);
      return;
    }
  }
  EndDialog(IDOK);
}

void CKwPageBackDlg::DrawImage(CDC& dc, const RECT& rcArea) const {
  if (!imgBack.IsValid()) return;
  // Tiles are shrunk to the preview's scale first, so the pattern repeats as densely as on the
  // page; if resampling fails, nothing is drawn. The stretched mode needs no scaling, as it fills
  // the area anyway.
  if (nImageMode == 0) {
    const SIZE tile = PreviewTileSize(imgBack.GetWidth(), imgBack.GetHeight(), GetPagoraApp().fScale);
    CRasterImage small;
    if (imgBack.Resample(tile.cx, tile.cy, ResampleNearest, small)) small.Tile(dc.m_hDC, rcArea);
  } else {
    imgBack.Draw(dc.m_hDC, rcArea);
  }
}

void CKwPageBackDlg::Fill(CDC& dc, const RECT& rcArea) const { FillRect(dc, rcArea, crColor); }

void CKwPageBackDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rcFrame(rcPreview);
  // The frame stands 3 pixels outside the preview and the content 2 inside. A preview from 10 to
  // 110 has its frame at 7 to 113 and its content at 12 to 108.
  rcFrame.InflateRect(3, 3);
  dc.Draw3dRect(&rcFrame, RGB(150, 179, 209), RGB(150, 179, 209));
  CRect rcArea(rcPreview);
  rcArea.DeflateRect(2, 2);
  if (IsInnerSection()) {
    if (bHasImage) {
      DrawImage(dc, rcArea);
      // The colour goes on after the image and inside the margin, so the image stays visible as a
      // border round the text area.
      if (bUseColor) {
        const int nMargin = PreviewMargin(GetPagoraApp().doc.nMarginLeft, GetPagoraApp().fScale);
        CRect rcText(rcArea);
        rcText.DeflateRect(nMargin, nMargin);
        Fill(dc, rcText);
      }
    } else {
      // Without an image an inner section is filled with crColor whatever bUseColor says.
      Fill(dc, rcArea);
    }
  } else if (bUseColor) {
    Fill(dc, rcArea);
  } else {
    DrawImage(dc, rcArea);
  }
}
