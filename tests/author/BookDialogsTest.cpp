// The book dialogs on real windows: author information, the colour palette, the section
// background and the catalog dialogs, each run modally and driven by a script of steps.
#include <gtest/gtest.h>

#include "author/CKwAuthorDlg.h"
#include "author/CKwColorDlg.h"
#include "author/CKwIndexAddDlg.h"
#include "author/CKwIndexCreateDlg.h"
#include "author/CKwIndexEditDlg.h"
#include "author/CKwPageBackDlg.h"
#include "author/CPagoraApp.h"
#include "book/NewBook.h"
#include "bookview/CatalogText.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"
#include "tests/author/ModalScript.h"
#include "tests/book/HeldFile.h"
#include "tests/controls/Screenshot.h"
#include "tests/platform/framework/TempFolder.h"
#include "tests/platform/imagekit/ForgedPictures.h"

// One object serves the tests of this program, so a value changed in it lasts until SetUp or the
// test itself puts it back.
CPagoraApp theApp;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Carries the wanted id into the window enumeration and the match back out through its LPARAM.
struct FindId {
  int id;
  HWND found;
};

// Returning FALSE ends the enumeration, so the first match is the one kept.
BOOL CALLBACK MatchId(HWND window, LPARAM param) {
  auto* find = reinterpret_cast<FindId*>(param);
  if (::GetDlgCtrlID(window) != find->id) return TRUE;
  find->found = window;
  return FALSE;
}

// A window with that id anywhere below `root` (the palette's cells sit on the palette).
HWND Descendant(HWND root, int id) {
  // EnumChildWindows also visits children of children, which GetDlgItem does not. An id that is
  // not there leaves found null.
  FindId find = {id, nullptr};
  ::EnumChildWindows(root, &MatchId, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// Cell ids run on from kFirstColorCellId in cell order. The click is sent, not posted, so the
// checks after it see its effect.
void ClickCell(HWND dialog, int cell) {
  ::SendMessageW(Descendant(dialog, static_cast<int>(kFirstColorCellId) + cell), BM_CLICK, 0, 0);
}

// Takes client coordinates. Pending painting is done first, so the pixel shows the window's
// current state and not what was there before the last change.
COLORREF PixelAt(HWND window, int x, int y) {
  ::UpdateWindow(window);
  HDC dc = ::GetDC(window);
  const COLORREF colour = ::GetPixel(dc, x, y);
  ::ReleaseDC(window, dc);
  return colour;
}

// Painting is forced for the window and its children before the picture is taken, since the
// capture is given only a rectangle of the screen.
void Screenshot(HWND window, const wchar_t* name) {
  ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  RECT rc;
  ::GetWindowRect(window, &rc);
  EXPECT_TRUE(SaveSampleScreenshot(rc, name));
}

// A bitmap of two halves, left and right.
HBITMAP TwoColourBitmap(int width, int height) {
  HDC screen = ::GetDC(nullptr);
  // Made compatible with the screen and not with the memory context, whose initial bitmap is
  // monochrome and would lose the colours.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HDC dc = ::CreateCompatibleDC(screen);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  HBRUSH red = ::CreateSolidBrush(kRed), blue = ::CreateSolidBrush(kBlue);
  // FillRect leaves out the right and bottom edges, so the halves meet without overlapping; with
  // an odd width the extra column is blue.
  const RECT left = {0, 0, width / 2, height}, right = {width / 2, 0, width, height};
  ::FillRect(dc, &left, red);
  ::FillRect(dc, &right, blue);
  ::DeleteObject(red);
  ::DeleteObject(blue);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  // The caller owns the bitmap and has to delete it. It was selected out of the memory context
  // above, without which DeleteObject would fail.
  return bitmap;
}

// A two-colour bitmap file of 8 x 4 in the folder: its path.
CString WriteTwoColourBitmapFile(const TempFolder& folder, LPCWSTR pszName) {
  const CString path = folder.Path(pszName);
  HBITMAP bitmap = TwoColourBitmap(8, 4);
  HDC screen = ::GetDC(nullptr);
  EXPECT_TRUE(SaveBitmapFile(screen, bitmap, 8, 4, path.GetString()));
  ::ReleaseDC(nullptr, screen);
  ::DeleteObject(bitmap);
  return path;
}

CRasterImage TwoColourImage(int width, int height) {
  HBITMAP bitmap = TwoColourBitmap(width, height);
  CRasterImage image;
  image.CreateFromHBITMAP(bitmap);
  ::DeleteObject(bitmap);
  return image;
}

// Gives a test a fresh book in the global application object and a visible parent window for its
// dialogs. The tests read the book afterwards to see what a dialog stored.
class BookDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pixel positions in the tests hold for this scale only.
    theApp.fScale = 1.0f;
    SetBookHost(&theApp);
    NewBook(theApp.doc, BookType::Normal);
    // Starts clear so that a test can tell whether the dialog marked the book as changed.
    theApp.doc.bModified = 0;
    // Visible because the palette is created as its child: IsWindowVisible is false for a child of
    // a hidden window, and its pixels could not be read.
    parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
  }
  void TearDown() override {
    // The window goes while the host is still set, in the reverse of the order in SetUp.
    parent.DestroyWindow();
    SetBookHost(nullptr);
  }
  BookDocument& Doc() { return theApp.doc; }
  BookSection& Section(int id) { return theApp.doc.sections[id]; }

  // Prepares the control faces during construction. As a member of the base class it is built
  // before the parent window and before the palette member of the derived fixture.
  struct FacesReady {
    FacesReady() { NS_KwWinCtrl::InitSkinFaces(); }
  } faces;
  CWnd parent;
};

// ---- author information ----

TEST_F(BookDialogs, AuthorOkStoresTheFieldsAndTheUnchangedPassword) {
  // Set before the dialog opens, so the first step can check that the fields are filled from the
  // book.
  Doc().strAuthor = L"张三";
  Doc().strPwd = L"s3cret";
  CKwAuthorDlg dialog(Doc(), &parent);
  ModalScript script;
  script.On(L"当前文档制作者信息", [](HWND w) {
    EXPECT_EQ(L"Brinwick翻页电子书制作器1.7", ItemText(w, IDC_AUTHOR_PROGRAM));
    EXPECT_EQ(L"张三", ItemText(w, IDC_AUTHOR_NAME));
    EXPECT_EQ(L"s3cret", ItemText(w, IDC_AUTHOR_PWD));
    EXPECT_EQ(L"s3cret", ItemText(w, IDC_AUTHOR_PWDAGAIN));
    // The password fields are filled but hidden from the user.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, IDC_AUTHOR_PWD)));
    ::SetDlgItemTextW(w, IDC_AUTHOR_NAME, L"李四");
    ::SetDlgItemTextW(w, IDC_AUTHOR_DEPT, L"编辑部");
    ::SetDlgItemTextW(w, IDC_AUTHOR_EMAIL, L"li@example.com");
    ::SetDlgItemTextW(w, IDC_AUTHOR_PWDAGAIN, L"other");
    Screenshot(w, L"author-info.bmp");
    // The repeat field now differs from the password, yet OK closes the dialog and the stored
    // password stays as it was.
    ClickButton(w, IDOK);
  });
  // Run opens the dialog through the callable and returns its result. The steps given to On act on
  // the window with that caption, in the order they were added.
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ(CString(L"李四"), Doc().strAuthor);
  EXPECT_EQ(CString(L"编辑部"), Doc().strDept);
  EXPECT_EQ(CString(L"li@example.com"), Doc().strEMail);
  EXPECT_EQ(CString(L"s3cret"), Doc().strPwd);
  EXPECT_EQ(1, Doc().bModified);
}

TEST_F(BookDialogs, AuthorCancelStoresNothingAndAnUnchangedOkLeavesTheBookUnmodified) {
  Doc().strAuthor = L"A";
  {
    // The block ends this dialog and its script before the second pair is made for the same book.
    CKwAuthorDlg dialog(Doc(), &parent);
    ModalScript script;
    script.On(L"当前文档制作者信息", [](HWND w) {
      ::SetDlgItemTextW(w, IDC_AUTHOR_NAME, L"B");
      ClickButton(w, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, script.Run([&] { return dialog.DoModal(); }));
    EXPECT_EQ(CString(L"A"), Doc().strAuthor);
  }
  CKwAuthorDlg dialog(Doc(), &parent);
  ModalScript script;
  // No field is touched here: OK by itself must not mark the book, only a changed value does.
  script.On(L"当前文档制作者信息", [](HWND w) { ClickButton(w, IDOK); });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ(CString(L"A"), Doc().strAuthor);
  EXPECT_EQ(0, Doc().bModified);
}

// ---- colour palette ----

class PaletteOwner : public KwColorPaletteOwner {
 public:
  // Stands in for the background dialog: it keeps the last colour the palette reported and counts
  // the repaints asked for.
  void SetCurrentColor(COLORREF color) override { crColor = color; }
  void InvalidatePreview() override { ++nInvalidated; }
  COLORREF crColor = 0x123456;
  int nInvalidated = 0;
};

// Shows the palette as a child of the parent window with a recording owner, outside the background
// dialog.
class Palette : public BookDialogs {
 protected:
  void SetUp() override {
    // The base must run first, as it makes the parent window the palette is created in.
    BookDialogs::SetUp();
    ASSERT_TRUE(palette.Create(IDD_COLOR_PANEL, &parent));
    palette.MoveWindow(0, 0, 260, 260);
    palette.ShowWindow(SW_SHOW);
    // The base makes the parent 200 pixels high, but the custom cell reaches down to 231; without
    // this it would be clipped and its pixels unreadable.
    parent.MoveWindow(0, 0, 260, 260);
  }
  // Tests compare this with 1 to show that checking one cell has unchecked the one before.
  int CheckedCount() {
    int n = 0;
    for (const CKwColorBtn& cell : palette.arrCells) n += cell.GetChecked() ? 1 : 0;
    return n;
  }
  // Declared before the palette, which keeps its address, so it is built first and destroyed last.
  PaletteOwner owner;
  CKwColorDlg palette{&owner};
};

TEST_F(Palette, CellsStandInPlaceWithTheirIds) {
  for (int i = 0; i < kPaletteCells; ++i) {
    const HWND cell = ::GetDlgItem(palette.m_hWnd, static_cast<int>(kFirstColorCellId) + i);
    // The cell objects and the control ids must agree index by index, as ClickCell finds cells by
    // id while the tests read arrCells.
    ASSERT_EQ(palette.arrCells[i].m_hWnd, cell) << i;
    CRect rc;
    ::GetWindowRect(cell, &rc);
    // Both sides are now in the palette's client coordinates, which are those ColorCellRect uses.
    palette.ScreenToClient(&rc);
    EXPECT_EQ(CRect(ColorCellRect(i)), rc) << i;
    EXPECT_TRUE(::IsWindowVisible(cell));
  }
  EXPECT_EQ(kPaletteColors[13], palette.arrCells[13].crColor);
  EXPECT_EQ(0x000000u, palette.arrCells[80].crColor);
  EXPECT_EQ(0, CheckedCount());
  // Zero is also black, the custom cell's first colour, so this value alone does not tell that
  // nothing is checked; the count above does.
  EXPECT_EQ(0x000000u, palette.GetSelectedColor());  // none checked
}

TEST_F(Palette, AClickChecksOneCellAndRepaintsTheOwnersPreview) {
  ::SendMessageW(palette.arrCells[5].m_hWnd, BM_CLICK, 0, 0);
  EXPECT_EQ(kPaletteColors[5], owner.crColor);
  EXPECT_EQ(1, owner.nInvalidated);
  ::SendMessageW(palette.arrCells[42].m_hWnd, BM_CLICK, 0, 0);
  // Cell 5 lost its check when cell 42 took it.
  EXPECT_EQ(1, CheckedCount());
  EXPECT_TRUE(palette.arrCells[42].GetChecked());
  EXPECT_EQ(kPaletteColors[42], palette.GetSelectedColor());
  ::SendMessageW(palette.arrCells[42].m_hWnd, BM_CLICK, 0, 0);  // the checked cell stays checked
  EXPECT_TRUE(palette.arrCells[42].GetChecked());
  EXPECT_EQ(1, CheckedCount());
  // Three clicks make three repaints: a click on the cell already checked still tells the owner.
  EXPECT_EQ(3, owner.nInvalidated);
}

// Inside the background dialog the palette is a panel: Enter or Escape after a cell, which the
// palette's dialog handling turns into its OK or Cancel, leave it shown.
TEST_F(Palette, EnterOrEscapeAfterACellKeepsThePaletteShown) {
  for (WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    const HWND cell = palette.arrCells[7].m_hWnd;
    ::SendMessageW(cell, BM_CLICK, 0, 0);
    ::SetFocus(cell);
    // Built by hand and given straight to the palette's message handling, since no message loop
    // runs in this test.
    MSG msg = {cell, WM_KEYDOWN, key, 1, 0, {0, 0}};
    palette.PreTranslateMessage(&msg);
    // Sends the command that the key stands for as well, so the result does not depend on how
    // PreTranslateMessage treats the key.
    palette.SendMessage(WM_COMMAND, key == VK_ESCAPE ? IDCANCEL : IDOK, 0);
    // Commands may have been posted instead of sent; they are delivered before the check, or a
    // later hide would go unseen.
    MSG pending;
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&pending);
    EXPECT_TRUE(palette.IsWindowVisible()) << key;
  }
}

TEST_F(Palette, SelectColorOfATableColourChecksItsCell) {
  // This colour stands in the table at index 70, so a table cell is checked and the custom one is
  // left alone.
  palette.SelectColor(0xFFF6EA);
  EXPECT_TRUE(palette.arrCells[70].GetChecked());
  EXPECT_EQ(0xFFF6EAu, palette.GetSelectedColor());
  EXPECT_EQ(1, CheckedCount());
}

TEST_F(Palette, SelectColorOfAnotherColourShowsItInTheCustomCell) {
  // A colour missing from the table goes into cell 80, the one after the 80 table cells, which run
  // from 0 to 79.
  palette.SelectColor(RGB(1, 2, 3));
  EXPECT_TRUE(palette.arrCells[80].GetChecked());
  EXPECT_EQ(RGB(1, 2, 3), palette.arrCells[80].crColor);
  EXPECT_EQ(RGB(1, 2, 3), palette.GetSelectedColor());
  EXPECT_EQ(1, CheckedCount());
}

TEST_F(Palette, TheColourDialogCancelledKeepsTheChoiceAndItsOkFillsTheCustomCell) {
  ::SendMessageW(palette.arrCells[0].m_hWnd, BM_CLICK, 0, 0);
  {
    ModalScript script;
    // The asterisk is used in place of a caption, as the title of the system's colour dialog
    // depends on the language of Windows.
    script.On(L"*", [](HWND w) { ::PostMessageW(w, WM_COMMAND, IDCANCEL, 0); });
    script.Run([&] {
      // The colour dialog runs inside this call, which returns once the step has closed it. The
      // callable returns 0 only because Run needs a value.
      palette.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MORE_COLORS, BN_CLICKED), 0);
      return 0;
    });
  }
  EXPECT_TRUE(palette.arrCells[0].GetChecked());
  // Cell 0 is white; the owner still has it from the click at the start.
  EXPECT_EQ(0xFFFFFFu, owner.crColor);
  EXPECT_EQ(0xFFFFFFu, palette.GetSelectedColor());

  ModalScript script;
  // OK is pressed without picking anything, so the dialog's initial colour is the one taken.
  script.On(L"*", [](HWND w) { ::PostMessageW(w, WM_COMMAND, IDOK, 0); });
  script.Run([&] {
    palette.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MORE_COLORS, BN_CLICKED), 0);
    return 0;
  });
  EXPECT_FALSE(palette.arrCells[0].GetChecked());
  EXPECT_TRUE(palette.arrCells[80].GetChecked());
  // Compared with each other and not with a constant: what matters is that the owner got the
  // colour the custom cell shows.
  EXPECT_EQ(palette.arrCells[80].crColor, owner.crColor);
  EXPECT_EQ(1, CheckedCount());
}

TEST_F(Palette, CellsShowTheirColourAndTheChosenOneARedFrame) {
  palette.SelectColor(kPaletteColors[3]);
  // The chosen cell is read at three depths: red outer frame at 0, white inner frame at 2, its
  // colour at 10. The plain cell has a grey edge and shows its colour from 2 on.
  const HWND chosen = palette.arrCells[3].m_hWnd, plain = palette.arrCells[4].m_hWnd;
  ::InvalidateRect(chosen, nullptr, TRUE);
  ::InvalidateRect(plain, nullptr, TRUE);
  EXPECT_EQ(0x0000FFu, PixelAt(chosen, 0, 0));
  EXPECT_EQ(0xFFFFFFu, PixelAt(chosen, 2, 2));
  EXPECT_EQ(kPaletteColors[3], PixelAt(chosen, 10, 10));
  EXPECT_EQ(0xC5C5C5u, PixelAt(plain, 0, 10));
  EXPECT_EQ(kPaletteColors[4], PixelAt(plain, 2, 2));
  EXPECT_EQ(kPaletteColors[4], PixelAt(plain, 10, 10));
  // The panel's outline, 6 pixels in.
  EXPECT_EQ(RGB(173, 173, 173), PixelAt(palette.m_hWnd, 6, 100));
  Screenshot(palette.m_hWnd, L"color-panel.bmp");
}

// ---- section background ----

TEST_F(BookDialogs, BackgroundShowsThePageSizeAndItsPreviewRectangle) {
  // The dialog is used directly here, without EditSectionBackground, so the step can look at its
  // members while it is open.
  CKwPageBackDlg dialog(&parent);
  dialog.nSection = SectionId::Preface;
  dialog.strCaption = L"前言背景";
  ModalScript script;
  script.On(L"前言背景", [&](HWND w) {
    // One page is half the 960 wide spread, hence 480.
    EXPECT_EQ(L"480 x 640 像素", ItemText(w, IDC_BACK_SIZE));
    EXPECT_EQ(CRect(35, 55, 253, 345), CRect(dialog.rcPreview));
    // The preface offers check boxes, as image and colour can be used together there; the cover
    // offers radio buttons, where one excludes the other.
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, IDC_BACK_IMAGECHECK)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, IDC_BACK_COLORCHECK)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, IDC_BACK_IMAGERADIO)));
    // Hidden, but its state still counts: OK reads it as the choice of a colour.
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), ::IsDlgButtonChecked(w, IDC_BACK_COLORCHECK));
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), ::IsDlgButtonChecked(w, IDC_BACK_LINES));
    EXPECT_TRUE(dialog.palette.arrCells[70].GetChecked());  // the default colour
    // The palette sits on its marker.
    CRect marker, placed;
    ::GetWindowRect(::GetDlgItem(w, IDC_BACK_PALETTE), &marker);
    dialog.palette.GetWindowRect(&placed);
    EXPECT_EQ(marker, placed);
    // The colour of cell 70, 0xFFF6EA, with its bytes in the order red, green, blue: 234, 246,
    // 255.
    EXPECT_EQ(RGB(234, 246, 255), PixelAt(w, 100, 200));  // the colour fills the preview
    EXPECT_EQ(RGB(150, 179, 209), PixelAt(w, 32, 200));   // its frame
    Screenshot(w, L"page-back-preface.bmp");
    ClickButton(w, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, script.Run([&] { return dialog.DoModal(); }));
}

TEST_F(BookDialogs, BackgroundOfTheCoverStoresThePalettesColour) {
  ModalScript script;
  script.On(L"封面背景", [](HWND w) {
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, IDC_BACK_COLORRADIO)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, IDC_BACK_LINES)));
    EXPECT_EQ(static_cast<UINT>(BST_CHECKED), ::IsDlgButtonChecked(w, IDC_BACK_COLORRADIO));
    // Cell 61 holds pure red, which is 0x0000FF as a COLORREF.
    ClickCell(w, 61);
    EXPECT_EQ(0x0000FFu, PixelAt(w, 100, 200));  // the preview follows at once
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return EditSectionBackground(Doc(), SectionId::Cover, L"封面背景", &parent); }));
  // Read from the book, since EditSectionBackground makes the dialog itself and copies the result
  // back on OK.
  EXPECT_EQ(1, Section(SectionId::Cover).bUseColor);
  EXPECT_EQ(0, Section(SectionId::Cover).bHasImage);
  EXPECT_EQ(0x0000FFu, Section(SectionId::Cover).crColor);
  EXPECT_EQ(1, Doc().bModified);
}

TEST_F(BookDialogs, BackgroundOkRefusesAMissingImageOrNoChoice) {
  // A copy taken before the dialog opens, to compare with after it was cancelled.
  const BookSection before = Section(SectionId::Cover);
  ModalScript script;
  script.On(L"封面背景", [](HWND w) {
    SetCheckAndClick(w, IDC_BACK_COLORRADIO, false);
    // The image way is chosen while the section has no image, so OK must refuse.
    SetCheckAndClick(w, IDC_BACK_IMAGERADIO, true);
    ClickButton(w, IDOK);
  });
  // A refused OK leaves the dialog open, which is why a second step for the same caption gets its
  // turn and can cancel.
  script.On(L"封面背景", [](HWND w) { ClickButton(w, IDCANCEL); });
  EXPECT_EQ(IDCANCEL, script.Run([&] { return EditSectionBackground(Doc(), SectionId::Cover, L"封面背景", &parent); }));
  // The script closes the message boxes itself and keeps their texts in order.
  EXPECT_EQ(std::vector<std::wstring>{L"请选择背景图片!"}, script.messages);
  EXPECT_EQ(before.bUseColor, Section(SectionId::Cover).bUseColor);

  ModalScript content;
  content.On(L"正文背景", [](HWND w) {
    ::CheckDlgButton(w, IDC_BACK_COLORCHECK, BST_UNCHECKED);  // the hidden colour state
    ClickButton(w, IDOK);
  });
  // The image is now ticked but none is loaded, so the second OK is refused for another reason
  // than the first.
  content.On(L"正文背景", [](HWND w) {
    SetCheckAndClick(w, IDC_BACK_IMAGECHECK, true);
    ClickButton(w, IDOK);
  });
  content.On(L"正文背景", [](HWND w) { ClickButton(w, IDCANCEL); });
  content.Run([&] { return EditSectionBackground(Doc(), SectionId::Content, L"正文背景", &parent); });
  EXPECT_EQ((std::vector<std::wstring>{L"请选择背景方式(图片或颜色)!", L"请选择背景图片!"}), content.messages);
  // Refused and cancelled dialogs must leave the book unmarked.
  EXPECT_EQ(0, Doc().bModified);
}

TEST_F(BookDialogs, BackgroundPreviewTilesOrStretchesTheImage) {
  CKwPageBackDlg dialog(&parent);
  dialog.nSection = SectionId::Cover;
  dialog.strCaption = L"封面背景";
  dialog.bUseColor = 0;
  dialog.bHasImage = 1;
  // The tile size comes from the reduction of 2.2: 46 / 2.2 is cut to 20 and 24 / 2.2 to 10.
  dialog.imgBack = TwoColourImage(46, 24);  // tiles of 20 × 10: ten red columns, ten blue
  ModalScript script;
  script.On(L"封面背景", [](HWND w) {
    // The image area starts at (37, 57). An offset of 5 is in the red half of the first tile and
    // 15 in the blue half; 25 across and 13 down is the red half of the tile one further in both
    // directions.
    EXPECT_EQ(kRed, PixelAt(w, 37 + 5, 57 + 3));
    EXPECT_EQ(kBlue, PixelAt(w, 37 + 15, 57 + 3));
    EXPECT_EQ(kRed, PixelAt(w, 37 + 25, 57 + 13));
    // Picking an entry with CB_SETCURSEL does not notify the dialog, so the selection change is
    // sent by hand after it.
    Screenshot(w, L"page-back-tiled.bmp");
    ::SendDlgItemMessageW(w, IDC_BACK_MODE, CB_SETCURSEL, 1, 0);
    ::SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_BACK_MODE, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(::GetDlgItem(w, IDC_BACK_MODE)));
    // Blue while tiled, red now: one image fills the whole preview, so its red half reaches to the
    // middle, between the offsets 100 and 120 checked next.
    EXPECT_EQ(kRed, PixelAt(w, 37 + 15, 57 + 3));
    EXPECT_EQ(kRed, PixelAt(w, 37 + 100, 200));
    EXPECT_EQ(kBlue, PixelAt(w, 37 + 120, 200));
    Screenshot(w, L"page-back-stretched.bmp");
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ(1, dialog.nImageMode);
  EXPECT_EQ(0, dialog.bUseColor);
  EXPECT_EQ(1, dialog.bHasImage);
}

TEST_F(BookDialogs, BackgroundBrowsedImageIsKeptOnOkAndDroppedOnCancel) {
  TempFolder folder;
  // The file is 8 pixels wide, a width the tests use to recognise it once loaded.
  const CString path = WriteTwoColourBitmapFile(folder, L"back.bmp");
  const BookSection before = Section(SectionId::Preface);

  ModalScript cancel;
  // The browse button opens the file dialog, which the next step answers; the step after it
  // continues in the background dialog.
  cancel.On(L"前言背景", [](HWND w) { ClickButton(w, IDC_BACK_BROWSE); });
  cancel.On(L"打开图像文件...", [&](HWND w) { ChooseFileName(w, path.GetString()); });
  cancel.On(L"前言背景", [](HWND w) {
    SetCheckAndClick(w, IDC_BACK_IMAGECHECK, true);
    // A colour is changed as well, so that cancelling has two changes to throw away.
    ClickCell(w, 1);
    ClickButton(w, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, cancel.Run([&] { return EditSectionBackground(Doc(), SectionId::Preface, L"前言背景", &parent); }));
  EXPECT_FALSE(Section(SectionId::Preface).imgBack.IsValid());
  EXPECT_EQ(before.crColor, Section(SectionId::Preface).crColor);
  EXPECT_EQ(before.bHasImage, Section(SectionId::Preface).bHasImage);
  EXPECT_EQ(0, Doc().bModified);

  ModalScript ok;
  ok.On(L"前言背景", [](HWND w) { ClickButton(w, IDC_BACK_BROWSE); });
  ok.On(L"打开图像文件...", [&](HWND w) { ChooseFileName(w, path.GetString()); });
  ok.On(L"前言背景", [](HWND w) {
    SetCheckAndClick(w, IDC_BACK_IMAGECHECK, true);
    ClickButton(w, IDOK);
  });
  // The same browsing again, now confirmed, on a section the cancelled run left as it was.
  EXPECT_EQ(IDOK, ok.Run([&] { return EditSectionBackground(Doc(), SectionId::Preface, L"前言背景", &parent); }));
  EXPECT_EQ(8, Section(SectionId::Preface).imgBack.GetWidth());
  EXPECT_EQ(1, Section(SectionId::Preface).bHasImage);
  // Ticking the image does not clear the colour: the preface stores both.
  EXPECT_EQ(1, Section(SectionId::Preface).bUseColor);
  EXPECT_EQ(1, Doc().bModified);
}

// A browsed file that cannot be read, or is no picture, is named with why and the dialog keeps the
// picture it had. The temporary folder plays no part: a picture is held as its bytes.
TEST_F(BookDialogs, BackgroundBrowsedFileThatCannotBeReadIsNamedAndThePictureStays) {
  TempFolder folder;
  // Four files: one held open by another handle, one that is no picture, one whose header claims a
  // huge size, and one good picture.
  const CString held = WriteTwoColourBitmapFile(folder, L"held.bmp");
  const CString text = folder.WriteBytes(L"text.bmp", "no picture");
  const Bytes mutated = MutatedJpeg();
  const CString large = folder.WriteBytes(L"large.jpg", std::string(mutated.begin(), mutated.end()));
  const CString taken = WriteTwoColourBitmapFile(folder, L"taken.bmp");
  HeldFile holder(held);
  // Without the hold the first file would load and the test would check something else.
  ASSERT_TRUE(holder.IsHeld());
  CKwPageBackDlg dialog(&parent);
  dialog.nSection = SectionId::Cover;
  dialog.strCaption = L"封面背景";
  // The picture the dialog starts with; its width of 46 tells it from the 8 pixel files.
  dialog.imgBack = TwoColourImage(46, 24);
  // The folder belongs to the global application object and is put back after the run, so later
  // tests find it unchanged.
  const CString savedTemp = theApp.strTempDir;
  ModalScript script;
  for (const CString& path : {held, text, large}) {
    script.On(L"封面背景", [](HWND w) { ClickButton(w, IDC_BACK_BROWSE); });
    // The path is captured by value, because the steps run after this loop has ended.
    script.On(L"打开图像文件...", [path](HWND w) { ChooseFileName(w, path.GetString()); });
  }
  script.On(L"封面背景", [&](HWND w) {
    // Reached after three refusals: the first picture is still in place and none counts as loaded.
    EXPECT_EQ(46, dialog.imgBack.GetWidth());
    EXPECT_FALSE(dialog.ImageLoaded());
    // Points to a folder that was not created, so a load that needed a working copy there would
    // fail.
    theApp.strTempDir = folder.Path(L"gone\\");
    ClickButton(w, IDC_BACK_BROWSE);
  });
  script.On(L"打开图像文件...", [&](HWND w) { ChooseFileName(w, taken.GetString()); });
  script.On(L"封面背景", [](HWND w) { ClickButton(w, IDCANCEL); });
  script.Run([&] { return dialog.DoModal(); });
  theApp.strTempDir = savedTemp;
  // One message for each refused file and none for the good one.
  ASSERT_EQ(3u, script.messages.size());
  EXPECT_NE(std::wstring::npos, script.messages[0].find(static_cast<LPCWSTR>(held + L"\n文件无法读取")))
      << script.messages[0];
  EXPECT_NE(std::wstring::npos, script.messages[1].find(static_cast<LPCWSTR>(text + L"\n不是可以读取的图片")))
      << script.messages[1];
  EXPECT_NE(std::wstring::npos,
            script.messages[2].find(static_cast<LPCWSTR>(large + L"\n图片太大（52171 × 51915 像素），无法读取。")))
      << script.messages[2];
  // The dialog's own picture is read here. Cancel does not undo it, and the book plays no part in
  // this test.
  EXPECT_EQ(8, dialog.imgBack.GetWidth());
  EXPECT_TRUE(dialog.ImageLoaded());
}

TEST_F(BookDialogs, BackgroundOkWithoutAChangeLeavesTheBookUnmodified) {
  ModalScript script;
  // The dialog is confirmed as it opens; OK may mark the book only when something differs.
  script.On(L"目录背景", [](HWND w) { ClickButton(w, IDOK); });
  EXPECT_EQ(IDOK, script.Run([&] { return EditSectionBackground(Doc(), SectionId::Catlog, L"目录背景", &parent); }));
  EXPECT_EQ(0, Doc().bModified);
}

// ---- catalog ----

class Catalog : public BookDialogs {
 protected:
  // Only adds pages, so a section that already has more keeps them.
  void SetContentPages(int n) {
    auto& pages = Section(SectionId::Content).arrPages;
    while (static_cast<int>(pages.size()) < n) AppendPage(Doc(), Section(SectionId::Content), BookType::Normal);
  }
  // Returns a reference into the book, so tests can assign the text as well as read it.
  CString& Text() { return CatalogTextOf(Doc()); }
  // Writes each row as page, colon, title and a bar, in display order, so one comparison checks
  // both content and order.
  static CString Rows(const CKwIndexEditDlg& dialog) {
    CString rows;
    for (int i = 0; i < dialog.lstEntries.GetItemCount(); ++i)
      rows += dialog.lstEntries.GetItemText(i, 0) + L":" + dialog.lstEntries.GetItemText(i, 1) + L"|";
    return rows;
  }
};

TEST_F(Catalog, TheEntryDialogMergesItsEntryInPageOrder) {
  CKwIndexCreateDlg first(Doc(), &parent);
  // This dialog counts pages from 0: page 2 is written as 0003 in the text.
  first.nPage = 2;
  first.strTitle = L"第一章";
  ModalScript script;
  script.On(L"添加本页目录索引", [](HWND w) {
    EXPECT_EQ(L"第一章", ItemText(w, IDC_INDEX_TITLE));
    Screenshot(w, L"index-create.bmp");
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return first.DoModal(); }));
  EXPECT_EQ(CString(L"000306第一章\n"), Text());

  Text() = L"000103One\n000503Two\n";
  CKwIndexCreateDlg second(Doc(), &parent);
  // Page index 1 becomes 0002, which puts the new line between the entries for pages 1 and 5.
  second.nPage = 1;
  ModalScript typed;
  typed.On(L"添加本页目录索引", [](HWND w) {
    ::SetDlgItemTextW(w, IDC_INDEX_TITLE, L"  Mid  ");
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, typed.Run([&] { return second.DoModal(); }));
  // The blanks round the typed title are gone, and the width field 03 counts the trimmed text.
  EXPECT_EQ(CString(L"000103One\n000203Mid\n000503Two\n"), Text());
}

TEST_F(Catalog, ABlankTitleIsRefusedAndTheTextStays) {
  CKwIndexCreateDlg dialog(Doc(), &parent);
  // Not empty, but nothing is left once the blanks are trimmed.
  dialog.strTitle = L"   ";
  ModalScript script;
  script.On(L"添加本页目录索引", [](HWND w) { ClickButton(w, IDOK); });
  // The refusal keeps the dialog open, so it has to be cancelled in a second step.
  script.On(L"添加本页目录索引", [](HWND w) { ClickButton(w, IDCANCEL); });
  EXPECT_EQ(IDCANCEL, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ(std::vector<std::wstring>{L"文字不能为空!"}, script.messages);
  EXPECT_EQ(CString(), Text());
}

TEST_F(Catalog, TheEntryEditorListsEveryPageAndStoresTheOnePicked) {
  SetContentPages(12);
  CKwIndexAddDlg dialog(Doc(), &parent);
  ModalScript script;
  script.On(L"添加目录", [&](HWND w) {
    EXPECT_EQ(12, dialog.cboPage.GetCount());
    ::SetDlgItemTextW(w, IDC_INDEX_TITLE, L"Ten");
    // Refused because no page is picked; the title typed above stays in its field and is stored by
    // the next OK.
    ClickButton(w, IDOK);  // no page yet
  });
  script.On(L"添加目录", [](HWND w) {
    ::SendDlgItemMessageW(w, IDC_INDEX_PAGE, CB_SETCURSEL, 9, 0);
    Screenshot(w, L"index-add.bmp");
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ(std::vector<std::wstring>{L"页码不能为空!"}, script.messages);
  // List index 9 is page 10: here nPage counts from 1, unlike in the dialog that adds the shown
  // page.
  EXPECT_EQ(10, dialog.nPage);
  EXPECT_EQ(CString(L"Ten"), dialog.strTitle);

  CKwIndexAddDlg edit(Doc(), &parent);
  // A page set beforehand makes the dialog open under its editing caption with that page picked,
  // which is list index 3.
  edit.nPage = 4;
  edit.strTitle = L"Four";
  ModalScript shown;
  shown.On(L"编辑目录", [](HWND w) {
    EXPECT_EQ(3, ::SendDlgItemMessageW(w, IDC_INDEX_PAGE, CB_GETCURSEL, 0, 0));
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, shown.Run([&] { return edit.DoModal(); }));
  EXPECT_EQ(4, edit.nPage);
}

// A page number typed into the closed page list shows in its field and is the page OK takes; a
// second digit typed at once makes a two-digit number.
TEST_F(Catalog, APageNumberTypedIntoTheClosedListShowsAndIsTaken) {
  SetContentPages(12);
  struct Case {
    std::wstring typed;
    int page;
  };
  // "12" shows that the second digit extends the first and does not replace the choice with page
  // 2.
  for (const Case& c : {Case{L"7", 7}, Case{L"12", 12}}) {
    SCOPED_TRACE(testing::Message() << "typed " << c.typed.c_str());
    CKwIndexAddDlg dialog(Doc(), &parent);
    ModalScript script;
    script.On(L"添加目录", [&](HWND w) {
      ::SetDlgItemTextW(w, IDC_INDEX_TITLE, L"Typed");
      const HWND page = ::GetDlgItem(w, IDC_INDEX_PAGE);
      ::SetFocus(page);
      // Posted, so the digits arrive through the dialog's own message loop, one after the other,
      // as typed keys do.
      for (wchar_t digit : c.typed) ::PostMessageW(page, WM_CHAR, digit, 1);
    });
    script.On(L"添加目录", [&](HWND w) {
      // Read in a later step, after the digits were handled; the field must show the number before
      // OK is pressed.
      EXPECT_EQ(std::to_wstring(c.page), ItemText(w, IDC_INDEX_PAGE));
      if (c.page == 12) Screenshot(w, L"index-add-typed.bmp");
      ClickButton(w, IDOK);
    });
    EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(c.page, dialog.nPage);
  }
}

TEST_F(Catalog, TheEditorAddsChangesAndDeletesInPageOrder) {
  SetContentPages(12);
  Text() = L"000103One\n000503Two\n";
  CKwIndexEditDlg dialog(Doc(), &parent);
  ModalScript script;
  // The editor and the entry dialog it opens take turns: a step ends with the button that opens
  // the other, and the next step checks what came of it.
  script.On(L"目录编辑", [&](HWND w) {
    EXPECT_EQ(CString(L"1:One|5:Two|"), Rows(dialog));
    EXPECT_FALSE(dialog.lstEntries.IsHorizontalBarShown());  // no row-header column: the two fit
    ClickButton(w, IDC_INDEX_ADD);
  });
  // List index 1 is page 2, so the new row belongs between the two present.
  script.On(L"添加目录", [](HWND w) {
    ::SetDlgItemTextW(w, IDC_INDEX_TITLE, L"Mid");
    ::SendDlgItemMessageW(w, IDC_INDEX_PAGE, CB_SETCURSEL, 1, 0);
    ClickButton(w, IDOK);
  });
  script.On(L"目录编辑", [&](HWND w) {
    EXPECT_EQ(CString(L"1:One|2:Mid|5:Two|"), Rows(dialog));
    ClickButton(w, IDC_INDEX_CHANGE);  // nothing selected
    // Change and delete without a selected row give one message each, the two expected at the end.
    ClickButton(w, IDC_INDEX_DELETE);
    dialog.lstEntries.SelectItem(0);
    ClickButton(w, IDC_INDEX_CHANGE);
  });
  script.On(L"编辑目录", [](HWND w) {
    EXPECT_EQ(L"One", ItemText(w, IDC_INDEX_TITLE));
    ::SetDlgItemTextW(w, IDC_INDEX_TITLE, L"Uno");
    ClickButton(w, IDOK);
  });
  script.On(L"目录编辑", [&](HWND w) {
    // Only the title changed, so the row was replaced where it stood.
    EXPECT_EQ(CString(L"1:Uno|2:Mid|5:Two|"), Rows(dialog));  // same page: same row
    dialog.lstEntries.SelectItem(0);
    ClickButton(w, IDC_INDEX_CHANGE);
  });
  // The title is left alone and only the page is changed, to list index 8, which is page 9.
  script.On(L"编辑目录", [](HWND w) {
    ::SendDlgItemMessageW(w, IDC_INDEX_PAGE, CB_SETCURSEL, 8, 0);
    ClickButton(w, IDOK);
  });
  script.On(L"目录编辑", [&](HWND w) {
    EXPECT_EQ(CString(L"2:Mid|5:Two|9:Uno|"), Rows(dialog));  // moved to its page
    // Cleared first, so that row 1, now "5:Two", is the only one selected and deleted.
    dialog.lstEntries.ClearSelection();
    dialog.lstEntries.SelectItem(1);
    ClickButton(w, IDC_INDEX_DELETE);
    EXPECT_EQ(CString(L"2:Mid|9:Uno|"), Rows(dialog));
    Screenshot(w, L"index-edit.bmp");
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ((std::vector<std::wstring>{L"请选择一行!", L"请选择一行!"}), script.messages);
  // The text is written from the rows on OK, so it holds the moved entry at its new page and lacks
  // the deleted one.
  EXPECT_EQ(CString(L"000203Mid\n000903Uno\n"), Text());
}

TEST_F(Catalog, AShortTextOpensAnEmptyListAndCancelKeepsTheText) {
  // Too short to hold the page and width fields.
  Text() = L"x\n";
  CKwIndexEditDlg dialog(Doc(), &parent);
  ModalScript script;
  script.On(L"目录编辑", [&](HWND w) {
    // OK reads the page from column 0 and the title from column 1 of each row in its order:
    // neither columns nor rows are dragged.
    EXPECT_FALSE(dialog.lstEntries.m_bColumnDrag);
    EXPECT_FALSE(dialog.lstEntries.m_bItemDrag);
    EXPECT_EQ(0, dialog.lstEntries.GetItemCount());
    // A row is added so that Cancel has something to discard; the text must still be the one set
    // above.
    dialog.InsertCatalogRow(3, L"Three");
    ClickButton(w, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ(CString(L"x\n"), Text());
}

TEST_F(Catalog, RowsOfOnePageKeepTheirOrderAndAWideTitleKeepsTheField) {
  // Two entries for page 2 that are not in title order, with a width field that does not match
  // their titles.
  Text() = L"000203b\n000203a\n";
  CKwIndexEditDlg dialog(Doc(), &parent);
  ModalScript script;
  script.On(L"目录编辑", [&](HWND w) {
    // A further row for the same page goes after those already there.
    dialog.InsertCatalogRow(2, L"c");
    dialog.InsertCatalogRow(1, CString(L'中', 60));
    EXPECT_EQ(CString(L"1:") + CString(L'中', 60) + L"|2:b|2:a|2:c|", Rows(dialog));
    ClickButton(w, IDOK);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  // The editor keeps b, a, c in the order of the rows and does not sort them as AddCatalogEntry
  // does. Widths are counted anew: 03 becomes 01, and 60 wide characters, 120 in all, are capped
  // at 99.
  EXPECT_EQ(CString(L"000199") + CString(L'中', 60) + L"\n000201b\n000201a\n000201c\n", Text());
}

}  // namespace
