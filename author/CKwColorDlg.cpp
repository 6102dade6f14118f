/*
 * Lays out the palette cells, turns a click or a system dialog result into a single checked cell,
 * and passes that cell's colour to the owner. Both ways of choosing meet in ChooseCell, while
 * SelectColor only presets a cell and does not notify the owner. The index of a cell in arrCells
 * also gives its control id and its place on the panel.
 */
#include "author/CKwColorDlg.h"

#include "resources/author/resource.h"

using NS_KwWinCtrl::CKwDialog;

// COLORREF keeps red in the lowest byte, so 0x0000C0 is a dark red. 0x7F7F7F stands at cells 11
// and 50; SelectColor finds the first.
const COLORREF kPaletteColors[80] = {
    0xFFFFFF, 0x000000, 0xECE9DD, 0x534646, 0xA37C72, 0xCDB89F, 0x7ADAD2, 0x7ADAFA, 0x7284B8, 0x6A738E,
    0xF2F2F2, 0x7F7F7F, 0xDBD6BF, 0xDED8D8, 0xECE4E2, 0xF5F0EB, 0xE4F7F6, 0xE4F7FE, 0xE2E6F0, 0xE0E2E8,
    0xD8D8D8, 0x595959, 0xC3B993, 0xBDB1B1, 0xDACAC6, 0xEBE2D8, 0xC9F0ED, 0xC9F0FD, 0xC6CDE2, 0xC2C6D2,
    0xBFBFBF, 0x3F3F3F, 0x928551, 0x9C8A8A, 0xC7B0AA, 0xE1D4C5, 0xAFE8E4, 0xAFE8FC, 0xAAB5D4, 0xA4AABB,
    0xA5A5A5, 0x262626, 0x494228, 0x3E3434, 0x7D5A52, 0xAD8B63, 0x37C7BB, 0x20C1F6, 0x4A5D94, 0x4F566A,
    0x7F7F7F, 0x0C0C0C, 0x1D1A10, 0x292323, 0x533C36, 0x775D3E, 0x24857D, 0x06A3B3, 0x313E63, 0x353947,
    0x0000C0, 0x0000FF, 0x00C0FF, 0x00FFFF, 0x50D092, 0x50B000, 0xF0B000, 0xC07000, 0x602000, 0xA03070,
    0xFFF6EA, 0xF1F9EC, 0xDEF4FA, 0xCEECDF, 0xECECEC, 0xFFF0F7, 0xF3D8E2, 0xD8D8F3, 0xC9DBED, 0xFFF2CC,
};

namespace {
constexpr int kCellSize = 21;
constexpr int kCustomCell = 80;
}  // namespace

// Cell 37 is row 3, column 7: x = 10 + 161 = 171 and y = 20 + 63 = 83, giving {171, 83, 192, 104}.
// Rows 1 to 5 touch each other, and a gap of 10 pixels follows row 0 and row 5.
RECT ColorCellRect(int nCell) {
  if (nCell == kCustomCell) return {10, 210, 10 + kCellSize, 210 + kCellSize};
  const int nColumn = nCell % 10;
  const int nRow = nCell / 10;
  // The first row stands apart, and so do the two bright rows at the bottom.
  const int y = nRow == 0 ? 10 : nRow <= 5 ? 20 + 21 * nRow : 30 + 21 * nRow;
  const int x = 10 + 23 * nColumn;
  return {x, y, x + kCellSize, y + kCellSize};
}

BEGIN_MESSAGE_MAP(CKwColorDlg, CKwDialog)
  ON_WM_PAINT()
  ON_COMMAND_RANGE(kFirstColorCellId, kFirstColorCellId + kPaletteCells, &CKwColorDlg::OnCellClicked)
  ON_BN_CLICKED(IDC_MORE_COLORS, &CKwColorDlg::OnMoreColors)
END_MESSAGE_MAP()

CKwColorDlg::CKwColorDlg(KwColorPaletteOwner* pOwner) : CKwDialog(IDD_COLOR_PANEL), m_pOwner(pOwner) {
  for (int i = 0; i < kCustomCell; ++i) arrCells[i].crColor = kPaletteColors[i];
  arrCells[kCustomCell].crColor = 0x000000;
}

BOOL CKwColorDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  for (int i = 0; i < kPaletteCells; ++i) {
    arrCells[i].Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHLIKE | BS_AUTOCHECKBOX,
                       ColorCellRect(i), this, kFirstColorCellId + i);
    arrCells[i].Invalidate();
    arrCells[i].ShowWindow(SW_SHOW);
  }
  return TRUE;
}

void CKwColorDlg::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(6, 6);
  HPEN hPen = ::CreatePen(PS_SOLID, 1, RGB(173, 173, 173));
  HGDIOBJ hOldPen = ::SelectObject(dc.m_hDC, hPen);
  // The hollow brush keeps Rectangle from filling the panel's interior.
  HGDIOBJ hOldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(HOLLOW_BRUSH));
  ::Rectangle(dc.m_hDC, rc.left, rc.top, rc.right, rc.bottom);
  ::SelectObject(dc.m_hDC, hOldPen);
  ::SelectObject(dc.m_hDC, hOldBrush);
  ::DeleteObject(hPen);
}

void CKwColorDlg::ChooseCell(int nCell) {
  // Setting all cells clears the former choice wherever it was and checks the clicked cell again
  // if it was already chosen.
  for (int i = 0; i < kPaletteCells; ++i) arrCells[i].SetCheck(i == nCell, TRUE);
  // The owner gets the colour before its preview is invalidated, so the repaint can show the new
  // one.
  m_pOwner->SetCurrentColor(arrCells[nCell].crColor);
  m_pOwner->InvalidatePreview();
}

void CKwColorDlg::OnCellClicked(UINT nID) {
  const int nCell = static_cast<int>(nID - kFirstColorCellId);
  // The message map's range includes its upper end, one id past the last cell; index 81 is dropped
  // here.
  if (nCell >= 0 && nCell < kPaletteCells) ChooseCell(nCell);
}

void CKwColorDlg::OnMoreColors() {
  CColorDialog dialog(0, CC_FULLOPEN, this);
  if (dialog.DoModal() != IDOK) return;
  // The custom cell must hold the new colour before ChooseCell reads it from there.
  arrCells[kCustomCell].crColor = dialog.GetColor();
  ChooseCell(kCustomCell);
}

COLORREF CKwColorDlg::GetSelectedColor() const {
  for (const CKwColorBtn& cell : arrCells)
    if (cell.GetChecked()) return cell.crColor;
  return 0x000000;
}

void CKwColorDlg::SelectColor(COLORREF crColor) {
  int nCell = kCustomCell;
  for (int i = 0; i < kCustomCell; ++i)
    if (arrCells[i].crColor == crColor) {
      nCell = i;
      break;
    }
  // For a fixed cell this writes the colour it already has; it matters when no fixed cell matched
  // and nCell is still the custom one.
  arrCells[nCell].crColor = crColor;
  arrCells[nCell].SetCheck(1, TRUE);
}
