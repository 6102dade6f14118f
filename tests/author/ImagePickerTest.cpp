// The image picker on real windows and on folders made for each test: the shell tree, the
// thumbnail list and its loader, and what the buttons hand back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "author/CKwSelectFileDlg.h"
#include "author/CPagoraApp.h"
#include "book/NewBook.h"
#include "controls/CKwSysCtrlFace.h"
#include "platform/imagekit/CRasterImage.h"
#include "resources/author/resource.h"
#include "tests/author/ModalScript.h"
#include "tests/controls/Screenshot.h"

// The one application object the picker reads. Tests set the book type and the last folder on it
// before a dialog opens, so whatever a test changes stays until SetUp resets it for the next one.
CPagoraApp theApp;

namespace {

constexpr COLORREF kGreen = RGB(0, 160, 0);

// A folder under the temporary folder with its sub-folders, removed afterwards. Its path is in
// lower case with a trailing backslash, as the picker keeps folders.
class PictureFolders {
 public:
  // The tick count in the name keeps apart the folders of tests that run one after another.
  PictureFolders() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    wchar_t name[32];
    std::swprintf(name, 32, L"picker%lu", ::GetTickCount());
    root_ = std::filesystem::path(temp) / name;
    std::filesystem::create_directories(root_);
  }
  ~PictureFolders() {
    // The overload with an error code does not throw, so a file still in use cannot end the test
    // program from inside this destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // Creates the folder with the case given but returns its whole path in lower case: "Photos"
  // comes back ending in "photos\". Windows ignores case when opening files, and the tests can
  // then compare the result with strFolder and strPickerDir by plain equality.
  CString Make(const wchar_t* sub) const {
    std::filesystem::create_directories(root_ / sub);
    CString path((root_ / sub).wstring().c_str());
    path.MakeLower();
    return path + L"\\";
  }
  // Fills a bitmap with kGreen and writes it as a BMP directly, or through the encoder for other
  // formats. One flat colour lets a test tell picture from margin by a single pixel. It must
  // return void, because ASSERT_TRUE leaves the function with a bare return.
  static void WriteImage(const CString& path, int width, int height, int format) {
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    HBRUSH green = ::CreateSolidBrush(kGreen);
    const RECT all = {0, 0, width, height};
    ::FillRect(dc, &all, green);
    ::DeleteObject(green);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The bitmap is no longer selected into a DC here, so either writer is free to select it or
    // read its bits.
    if (format == ImageFormatBmp) {
      EXPECT_TRUE(SaveBitmapFile(screen, bitmap, width, height, path.GetString()));
    } else {
      CRasterImage image;
      image.CreateFromHBITMAP(bitmap);
      BYTE* bytes = nullptr;
      size_t size = 0;
      ASSERT_TRUE(image.Encode(bytes, size, format));
      FILE* out = _wfopen(path.GetString(), L"wb");
      fwrite(bytes, 1, size, out);
      fclose(out);
      // Encode allocated the buffer, so it goes back through the same class rather than through
      // free or delete.
      CRasterImage::FreeMemory(bytes);
    }
    ::ReleaseDC(nullptr, screen);
    ::DeleteObject(bitmap);
  }
  static void WriteText(const CString& path) {
    FILE* out = _wfopen(path.GetString(), L"wb");
    fputs("not a picture", out);
    fclose(out);
  }

 private:
  std::filesystem::path root_;
};

// Draws one image of the list at the origin of a 120 × 90 memory bitmap, so x and y count from the
// thumbnail's own top left corner. Points outside that size would give CLR_INVALID, not a colour.
COLORREF ThumbnailPixel(CKwDirListCtrl& list, int image, int x, int y) {
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 120, 90);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ImageList_Draw(list.imlThumbs.GetSafeHandle(), image, dc, 0, 0, ILD_NORMAL);
  const COLORREF colour = ::GetPixel(dc, x, y);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  return colour;
}

// Joins the item names in list order, each followed by a bar, so one comparison checks names,
// order and count together. An empty list gives an empty string.
CString Names(CKwDirListCtrl& list) {
  CString names;
  for (int i = 0; i < list.GetItemCount(); ++i) names += list.GetItemText(i, 0) + L"|";
  return names;
}

// Adds to the selection and clears nothing, so items selected earlier stay selected.
void SelectItems(CKwDirListCtrl& list, std::initializer_list<int> items) {
  for (int item : items) list.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
}

class ImagePicker : public ::testing::Test {
 protected:
  // Emptying strPickerDir matters: a picker that ended with OK leaves its folder there, and the
  // next test would open on it.
  void SetUp() override {
    theApp.fScale = 1.0f;
    SetBookHost(&theApp);
    NewBook(theApp.doc, BookType::Normal);
    theApp.strPickerDir.Empty();
    parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
  }
  void TearDown() override {
    parent.DestroyWindow();
    SetBookHost(nullptr);
  }
  // Photo.JPEG, b.bmp (portrait), c.bmp (landscape) and readme.txt.
  CString MakePhotos() {
    // The picker lists these as b.bmp, c.bmp, photo.jpeg, so items 0, 1 and 2 in the tests mean
    // those files. A picture added here can shift the numbers.
    const CString folder = folders.Make(L"Photos");
    PictureFolders::WriteImage(folder + L"Photo.JPEG", 64, 48, ImageFormatJpeg);
    PictureFolders::WriteImage(folder + L"b.bmp", 200, 300, ImageFormatBmp);
    PictureFolders::WriteImage(folder + L"c.bmp", 400, 100, ImageFormatBmp);
    PictureFolders::WriteText(folder + L"readme.txt");
    return folder;
  }

  // A member whose constructor does the work: members are built in order of declaration, so the
  // skin faces are ready before the parent window object and before SetUp.
  struct FacesReady {
    FacesReady() { NS_KwWinCtrl::InitSkinFaces(); }
  } faces;
  PictureFolders folders;
  CWnd parent;
};

TEST_F(ImagePicker, TheFirstRunShowsTheComputerFolderAndAnEmptyList) {
  CKwSelectFileDlg dialog(&parent);
  ModalScript script;
  // The handler runs while DoModal is still on the stack, so it can look into the live dialog; the
  // results are checked after Run returns.
  script.On(L"选择图片", [&](HWND w) {
    ASSERT_NE(nullptr, dialog.treeFolders.GetComputerItem());
    EXPECT_EQ(dialog.treeFolders.GetComputerItem(), dialog.treeFolders.GetSelectedItem());
    EXPECT_EQ(0, dialog.lstFiles.GetItemCount());
    EXPECT_FALSE(dialog.lstFiles.bLoaderRunning);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, IDC_PICK_LEFT)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(w, IDC_PICK_RIGHT)));
    ClickButton(w, IDC_PICK_CHOOSE);  // nothing chosen: the picker stays
    ClickButton(w, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, script.Run([&] { return dialog.DoModal(); }));
  EXPECT_EQ(0, dialog.arrPaths.GetSize());
  EXPECT_EQ(CString(), theApp.strPickerDir);
}

TEST_F(ImagePicker, TheLastFolderOpensWithItsPicturesInLowerCaseAndFittedThumbnails) {
  const CString folder = MakePhotos();
  theApp.strPickerDir = folder;
  CKwSelectFileDlg dialog(&parent);
  ModalScript script;
  script.On(L"选择图片", [&](HWND w) {
    // The comparison ignores case because the tree's path may carry the names as they are on disk,
    // while folder is in lower case.
    CString selected = dialog.treeFolders.ItemPath(dialog.treeFolders.GetSelectedItem()) + L"\\";
    EXPECT_EQ(0, selected.CompareNoCase(folder)) << selected.GetString();
    EXPECT_EQ(CString(L"b.bmp|c.bmp|photo.jpeg|"), Names(dialog.lstFiles));
    EXPECT_EQ(folder, dialog.lstFiles.strFolder);
    // The pixels below come from the loader, so they can be read only once it has finished.
    WaitForLoader(dialog.lstFiles);
    EXPECT_EQ(3, dialog.lstFiles.imlThumbs.GetImageCount());
    // b.bmp, 200 × 300: 60 × 90 at x 30.
    EXPECT_EQ(RGB(192, 192, 192), ThumbnailPixel(dialog.lstFiles, 0, 0, 45));
    // The smaller of 120/200 and 90/300 is 0.3, which gives 60 × 90 with (120 - 60) / 2 = 30
    // columns free on each side. The picture covers columns 30 to 89, so 29 and 91 must be white
    // and 31 and 88 green.
    EXPECT_EQ(RGB(255, 255, 255), ThumbnailPixel(dialog.lstFiles, 0, 29, 45));
    EXPECT_EQ(kGreen, ThumbnailPixel(dialog.lstFiles, 0, 31, 45));
    EXPECT_EQ(kGreen, ThumbnailPixel(dialog.lstFiles, 0, 88, 45));
    EXPECT_EQ(RGB(255, 255, 255), ThumbnailPixel(dialog.lstFiles, 0, 91, 45));
    // c.bmp, 400 × 100: 120 × 30 at y 30.
    EXPECT_EQ(RGB(255, 255, 255), ThumbnailPixel(dialog.lstFiles, 1, 60, 29));
    // Here the width limits: 400 × 0.3 = 120 and 100 × 0.3 = 30, leaving 30 rows above and below.
    // Rows 30 to 59 are green.
    EXPECT_EQ(kGreen, ThumbnailPixel(dialog.lstFiles, 1, 60, 31));
    EXPECT_EQ(RGB(255, 255, 255), ThumbnailPixel(dialog.lstFiles, 1, 60, 61));
    ::RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc;
    ::GetWindowRect(w, &rc);
    EXPECT_TRUE(SaveSampleScreenshot(rc, L"image-picker.bmp"));
    // Leaving out item 1 shows that the selection decides what is handed back, not a range from
    // first to last.
    SelectItems(dialog.lstFiles, {0, 2});
    ClickButton(w, IDC_PICK_CHOOSE);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  ASSERT_EQ(2, dialog.arrPaths.GetSize());
  EXPECT_EQ(folder + L"b.bmp", dialog.arrPaths[0]);
  EXPECT_EQ(folder + L"photo.jpeg", dialog.arrPaths[1]);
  EXPECT_EQ(0, dialog.nSide);
  EXPECT_EQ(folder, theApp.strPickerDir);
}

TEST_F(ImagePicker, APictureStoryPassesTheFirstSelectedFileToOneSide) {
  theApp.doc.nBookType = BookType::Comic;
  theApp.strPickerDir = MakePhotos();
  const struct {
    int button, side;
  } cases[] = {{IDC_PICK_LEFT, 1}, {IDC_PICK_RIGHT, 2}};
  for (const auto& c : cases) {
    // A new dialog for each button, so neither arrPaths nor nSide can carry over from the pass
    // before.
    CKwSelectFileDlg dialog(&parent);
    ModalScript script;
    script.On(L"选择图片", [&](HWND w) {
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, c.button)));
      ClickButton(w, c.button);  // nothing selected: the picker stays
      // Item 0 is selected last yet b.bmp is expected: "first" means first in the list, not first
      // picked.
      SelectItems(dialog.lstFiles, {1, 2, 0});
      ClickButton(w, c.button);
    });
    EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
    ASSERT_EQ(1, dialog.arrPaths.GetSize());
    EXPECT_EQ(theApp.strPickerDir + L"b.bmp", dialog.arrPaths[0]);
    EXPECT_EQ(c.side, dialog.nSide);
  }
}

TEST_F(ImagePicker, ADoubleClickChoosesTheSelection) {
  theApp.strPickerDir = MakePhotos();
  CKwSelectFileDlg dialog(&parent);
  ModalScript script;
  script.On(L"选择图片", [&](HWND w) {
    SelectItems(dialog.lstFiles, {1});
    // The notification a list view sends its parent on a double click. It names no item here, so
    // the file must come from the selection made above.
    NMHDR header = {dialog.lstFiles.m_hWnd, IDC_PICK_FILES, static_cast<UINT>(NM_DBLCLK)};
    ::SendMessageW(w, WM_NOTIFY, IDC_PICK_FILES, reinterpret_cast<LPARAM>(&header));
  });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  ASSERT_EQ(1, dialog.arrPaths.GetSize());
  EXPECT_EQ(theApp.strPickerDir + L"c.bmp", dialog.arrPaths[0]);
}

// Enter is the picker's OK: it takes the selected files as "选择" does.
TEST_F(ImagePicker, EnterChoosesTheSelection) {
  theApp.strPickerDir = MakePhotos();
  CKwSelectFileDlg dialog(&parent);
  ModalScript script;
  script.On(L"选择图片", [&](HWND) {
    SelectItems(dialog.lstFiles, {2});
    // Enter reaches the control with the focus, and the keys are posted, not sent, because only
    // queued messages pass through the modal loop, where the dialog turns Enter into its default
    // command.
    dialog.lstFiles.SetFocus();
    ::PostMessageW(dialog.lstFiles.m_hWnd, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    ::PostMessageW(dialog.lstFiles.m_hWnd, WM_KEYUP, VK_RETURN, 0xC01C0001);
  });
  EXPECT_EQ(IDOK, script.Run([&] { return dialog.DoModal(); }));
  ASSERT_EQ(1, dialog.arrPaths.GetSize());
  EXPECT_EQ(theApp.strPickerDir + L"photo.jpeg", dialog.arrPaths[0]);
}

// Thumbnails of pictures another program wrote in formats without a signature or a library:
// each shows its quadrants the right way up.
TEST_F(ImagePicker, ThumbnailsOfTgaPcxAndWbmpShowTheirQuadrants) {
  const CString folder = folders.Make(L"Formats");
  // Opposite corners have different colours, so a picture turned by 180 degrees fails. WBMP holds
  // only black and white, hence its own pair.
  const struct {
    const wchar_t* pszFile;
    COLORREF crTopLeft, crBottomRight;
  } cases[] = {{L"quadrants-24.pcx", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants-8.pcx", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants-bottomleft.tga", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants-topleft.tga", RGB(255, 0, 0), RGB(255, 255, 0)},
               {L"quadrants.wbmp", RGB(0, 0, 0), RGB(255, 255, 255)}};
  for (const auto& c : cases)
    ASSERT_TRUE(::CopyFileW(CString(PICTURE_FIXTURES) + c.pszFile, folder + c.pszFile, FALSE));
  theApp.strPickerDir = folder;
  CKwSelectFileDlg dialog(&parent);
  ModalScript script;
  script.On(L"选择图片", [&](HWND w) {
    WaitForLoader(dialog.lstFiles);
    ASSERT_EQ(5, dialog.lstFiles.GetItemCount());
    for (int i = 0; i < 5; ++i) {
      const CString name = dialog.lstFiles.GetItemText(i, 0);
      SCOPED_TRACE(i);
      // Looked up by name, so the table need not follow the list's order.
      for (const auto& c : cases) {
        if (name != c.pszFile) continue;
        // 16 × 12 fills the 120 × 90 thumbnail.
        EXPECT_EQ(c.crTopLeft, ThumbnailPixel(dialog.lstFiles, i, 20, 20));
        // Both sides scale by 7.5 (16 to 120, 12 to 90), so the quadrants meet at 60, 45. The
        // points 20, 20 and 100, 70 lie well inside opposite ones, away from blended edges.
        EXPECT_EQ(c.crBottomRight, ThumbnailPixel(dialog.lstFiles, i, 100, 70));
      }
    }
    ::RedrawWindow(w, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rc;
    ::GetWindowRect(w, &rc);
    EXPECT_TRUE(SaveSampleScreenshot(rc, L"image-picker-formats.bmp"));
    ClickButton(w, IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, script.Run([&] { return dialog.DoModal(); }));
}

TEST_F(ImagePicker, ChangingFolderOrClosingWhileThumbnailsLoadIsSafe) {
  const CString busy = folders.Make(L"Busy");
  // Enough large pictures to keep the loader at work while the handler changes folders; with few
  // or small ones it could finish first and the test would prove nothing.
  for (int i = 0; i < 30; ++i) {
    CString name;
    name.Format(L"p%02d.bmp", i);
    PictureFolders::WriteImage(busy + name, 640, 480, ImageFormatBmp);
  }
  const CString photos = MakePhotos();
  theApp.strPickerDir = busy;
  CKwSelectFileDlg dialog(&parent);
  ModalScript script;
  script.On(L"选择图片", [&](HWND w) {
    EXPECT_EQ(30, dialog.lstFiles.GetItemCount());  // placeholders at once
    EXPECT_TRUE(dialog.lstFiles.bLoaderRunning);
    // The selection change refills the list before SelectPath returns, so the checks below follow
    // without waiting.
    dialog.treeFolders.SelectPath(dialog.treeFolders.GetComputerItem(), photos);
    EXPECT_EQ(photos, dialog.lstFiles.strFolder);
    EXPECT_EQ(CString(L"b.bmp|c.bmp|photo.jpeg|"), Names(dialog.lstFiles));
    // Exactly three images: none of the thirty from the busy folder remain or arrive late.
    EXPECT_EQ(3, dialog.lstFiles.imlThumbs.GetImageCount());
    dialog.treeFolders.SelectPath(dialog.treeFolders.GetComputerItem(), busy);
    EXPECT_EQ(30, dialog.lstFiles.GetItemCount());
    ClickButton(w, IDCANCEL);  // while the busy folder loads
  });
  EXPECT_EQ(IDCANCEL, script.Run([&] { return dialog.DoModal(); }));
  // The dialog object outlives its window, so its loader state can still be read: closing must
  // have ended the thread and cleared its handle.
  EXPECT_FALSE(dialog.lstFiles.bLoaderRunning);
  EXPECT_EQ(nullptr, dialog.lstFiles.hLoaderThread);
}

}  // namespace
