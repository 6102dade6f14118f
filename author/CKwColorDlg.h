// The colour palette: a child panel of 80 fixed colour cells and one custom cell that takes any
// colour of the system colour dialog. Exactly one cell is checked once a colour is chosen, and
// every choice reaches the owner at once.
#pragma once
#include "author/CKwColorBtn.h"
#include "controls/CKwDialog.h"

// What the palette needs of the window it sits on.
class KwColorPaletteOwner {
 public:
  virtual void SetCurrentColor(COLORREF crColor) = 0;
  // Repaints the owner's preview of the colour (with erasing).
  virtual void InvalidatePreview() = 0;

 protected:
  ~KwColorPaletteOwner() = default;
};

// The fixed colours, eight rows of ten; cell i is row i / 10, column i % 10.
extern const COLORREF kPaletteColors[80];
constexpr int kPaletteCells = 81;  // the fixed colours and the custom cell
constexpr UINT kFirstColorCellId = 5130;
// Where cell i (0..80) lies in the palette's client area.
RECT ColorCellRect(int nCell);

class CKwColorDlg : public NS_KwWinCtrl::CKwDialog {
 public:
  explicit CKwColorDlg(KwColorPaletteOwner* pOwner);

  BOOL OnInitDialog() override;
  // The first checked cell's colour, black when none is checked.
  COLORREF GetSelectedColor() const;
  // Checks the first fixed cell of that colour, else shows the colour in the custom cell and
  // checks that one. Other cells keep their state (the palette is fresh when it is called).
  void SelectColor(COLORREF crColor);

  CKwColorBtn arrCells[kPaletteCells];

 protected:
  afx_msg void OnPaint();
  afx_msg void OnCellClicked(UINT nID);
  afx_msg void OnMoreColors();
  DECLARE_MESSAGE_MAP()

 private:
  void ChooseCell(int nCell);

  KwColorPaletteOwner* m_pOwner;
};
