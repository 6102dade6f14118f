// Skinned dialog frames: metrics per style, geometry and pixels of the painted frame, the region,
// the caption boxes, the caption tool bar and the system menu driven by messages, tips of
// controls, Enter on buttons, control colours.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "controls/CKwDialog.h"
#include "controls/CKwToolTips.h"
#include "controls/CMenuHook.h"
#include "controls/CNewMenuItem.h"
#include "controls/KwMessages.h"
#include "tests/controls/MenuTestSupport.h"
#include "tests/controls/Screenshot.h"
#include "tests/controls/TestCanvas.h"
#include "tests/controls/TestDictionary.h"

using namespace NS_KwWinCtrl;

namespace {

// Dialog templates of the test resources. The resizable one has a caption and a thick frame and
// holds the controls 1001 to 1005 that the later tests look up; the bare one has no caption bits.
constexpr UINT kResizableTemplate = 100;
constexpr UINT kFixedTemplate = 101;
constexpr UINT kBareTemplate = 102;
constexpr UINT kMenuBarTemplate = 104;
constexpr UINT kToolMessage = WM_APP + 40;
// A COLORREF holds its bytes as 0x00BBGGRR, so 0x8C3B00 is RGB(0, 59, 140), a blue, as GetPixel
// returns it.
constexpr COLORREF kActiveBorder = 0x8C3B00;
constexpr COLORREF kInactiveBorder = 0x7D7D7D;
constexpr COLORREF kCaptionText = 0x6B1400;
constexpr COLORREF kInactiveCaptionText = 0xC8D0D4;
// One plain colour for each state of a tool bar record: index 0 is shown normally, 1 while
// pressed, 2 under the pointer.
constexpr COLORREF kToolImage[3] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};

// A dialog that counts what reaches it instead of acting on it. Its close and OK handlers do not
// call the base class, so the window outlives a click on the close box and one test can check
// several clicks in a row.
class TestDialog : public CKwDialog {
 public:
  // The caption kind is set before the window exists, so the frame is already measured with it
  // while the window is created.
  TestDialog(UINT id, BOOL skinned) : CKwDialog(id) { bFaceCaption = skinned; }
  // The window goes while this class is still whole; messages sent during its destruction then
  // still find these handlers and counters.
  ~TestDialog() override { DestroyWindow(); }

  int closes = 0;
  int captionIcons = 0;
  int toolMessages = 0;
  int clicks = 0;
  int oks = 0;
  std::vector<UINT> sysCommands;

  // The template id given to the constructor is kept as a resource-name pointer; the cast turns it
  // back into the number that this overload of Create takes.
  BOOL Open() {
    if (!Create(static_cast<UINT>(reinterpret_cast<UINT_PTR>(m_lpszTemplateName)))) return FALSE;
    // Pixels are read from the window on the screen, so nothing may cover it: it is made topmost.
    // SWP_NOSIZE keeps the template's size and ignores the two zeros.
    SetWindowPos(&CWnd::wndTop, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow();
    Pump();
    // Windows can refuse SetForegroundWindow, so the active frame is asked for directly. Without
    // this the caption might start out in its inactive colours.
    SendMessage(WM_NCACTIVATE, TRUE);
    return TRUE;
  }
  // Works through the queue until it is empty, so that posted messages and pending paints have
  // been handled before a test looks at the result. It translates and dispatches only and never
  // calls PreTranslateMessage.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // Frame rectangles count from the window's top left corner, not from the client area. With the
  // window at (40, 40), the rectangle (33, 3, 55, 25) has its centre at (44, 14) and gives the
  // screen point (84, 54).
  CPoint ScreenPoint(const CRect& windowRect) const {
    CRect window;
    GetWindowRect(&window);
    return {window.left + windowRect.CenterPoint().x, window.top + windowRect.CenterPoint().y};
  }
  // For the non-client messages and WM_NCHITTEST, which carry screen coordinates.
  LPARAM ScreenParam(const CRect& windowRect) const {
    const CPoint p = ScreenPoint(windowRect);
    return MAKELPARAM(p.x, p.y);
  }
  // For WM_LBUTTONUP, which carries client coordinates. A point in the caption lies above the
  // client area, so its y is negative; the cast keeps the low 16 bits, for example 0xFFEC for -20,
  // and the receiver must read them as signed.
  LPARAM ClientParam(const CRect& windowRect) const {
    CPoint p = ScreenPoint(windowRect);
    ScreenToClient(&p);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  }
  // The window DC starts at the window's corner and includes the frame, so x and y are in the same
  // coordinates as the frame rectangles.
  COLORREF Pixel(int x, int y) {
    HDC dc = ::GetWindowDC(m_hWnd);
    const COLORREF pixel = ::GetPixel(dc, x, y);
    ::ReleaseDC(m_hWnd, dc);
    return pixel;
  }
  // The right and bottom edges of the area are not counted, so areas that share an edge have no
  // pixel in common.
  int CountPixels(COLORREF colour, const CRect& area) {
    HDC dc = ::GetWindowDC(m_hWnd);
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += ::GetPixel(dc, x, y) == colour;
    ::ReleaseDC(m_hWnd, dc);
    return count;
  }
  int WindowWidth() const {
    CRect window;
    GetWindowRect(&window);
    return window.Width();
  }
  // Places records 22 pixels wide with a gap of one: record 0 spans x 33 to 55, record 1 56 to 78,
  // record 3 102 to 124. All records share the same three bitmaps, which stay the property of the
  // caller and must outlive the dialog.
  void AddToolRecords(int count, HBITMAP (&images)[3]) {
    for (int i = 0; i < count; ++i) {
      SKwCaptionToolBar record;
      record.nMessage = kToolMessage;
      record.rect = {33 + 23 * i, 3, 33 + 23 * i + 22, 25};
      record.strTip = L"tool tip";
      for (int k = 0; k < 3; ++k) record.hBitmap[k] = images[k];
      m_arrToolBar.Add(record);
    }
  }
  HWND ToolTipWindow(int record) const { return m_arrToolBar[record].pToolTips->GetSafeHwnd(); }
  using CKwDialog::PreTranslateMessage;

 protected:
  afx_msg void OnClose() { ++closes; }
  afx_msg LRESULT OnCaptionIcon(WPARAM, LPARAM) {
    ++captionIcons;
    return 0;
  }
  afx_msg LRESULT OnToolMessage(WPARAM, LPARAM) {
    ++toolMessages;
    return 0;
  }
  // The system uses the low four bits of the command itself, so they are masked off before the
  // comparison with the SC_ constants. Default then carries the command out, which is why a
  // maximise really happens and SC_CLOSE goes on to arrive as WM_CLOSE.
  afx_msg void OnSysCommand(UINT nID, LPARAM) {
    sysCommands.push_back(nID & 0xFFF0);
    Default();
  }
  afx_msg void OnGo() { ++clicks; }
  // Stands in for the base class's handler, which would end the dialog.
  void OnOK() override { ++oks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CKwDialog)
  ON_WM_CLOSE()
  ON_WM_SYSCOMMAND()
  ON_MESSAGE(WM_KWDLG_CAPTIONICON, &TestDialog::OnCaptionIcon)
  ON_MESSAGE(kToolMessage, &TestDialog::OnToolMessage)
  ON_BN_CLICKED(1001, &TestDialog::OnGo)
END_MESSAGE_MAP()


// Whether the box shows the image: a pixel of it that is neither transparent nor the same in
// the other image is looked up in the window at the box.
bool ShowsImage(TestDialog& dialog, const CRect& box, HBITMAP image, HBITMAP other) {
  // Each image needs its own DC to be read side by side, and a bitmap can be selected into only
  // one DC at a time, so the two images must be different handles.
  HDC a = ::CreateCompatibleDC(nullptr), b = ::CreateCompatibleDC(nullptr);
  HGDIOBJ oldA = ::SelectObject(a, image), oldB = ::SelectObject(b, other);
  BITMAP info = {};
  ::GetObjectW(image, sizeof(info), &info);
  // The top left pixel gives the image's transparent colour; pixels of that colour show the
  // caption behind them and prove nothing.
  const COLORREF transparent = ::GetPixel(a, 0, 0);
  bool found = false, shown = false;
  for (int y = 0; y < info.bmHeight && !found; ++y)
    for (int x = 0; x < info.bmWidth && !found; ++x) {
      const COLORREF pixel = ::GetPixel(a, x, y);
      if (pixel == transparent || pixel == ::GetPixel(b, x, y)) continue;
      // The first pixel that tells the two images apart decides, and both loops end there.
      found = true;
      shown = dialog.Pixel(box.left + x, box.top + y) == pixel;
    }
  ::SelectObject(a, oldA);
  ::SelectObject(b, oldB);
  ::DeleteDC(a);
  ::DeleteDC(b);
  // Two images without a differing pixel give false, so a comparison that can't distinguish them
  // fails the test instead of passing it.
  return found && shown;
}

// The bitmaps belong to the fixture, the dialogs to the test bodies. A dialog is a local of its
// test and is gone before TearDown deletes the images it draws.
class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override { InitSkinFaces(); }
  void TearDown() override {
    for (HBITMAP image : images_)
      if (image) ::DeleteObject(image);
  }
  // The records go in before the window is created, and the icon after it. There is room for one
  // set of images, so a test opens at most one dialog with records.
  std::unique_ptr<TestDialog> Open(UINT id, BOOL skinned, int records = 0, bool icon = false) {
    auto dialog = std::make_unique<TestDialog>(id, skinned);
    if (records) {
      for (int k = 0; k < 3; ++k) {
        // Four equal quarters make an image of a single colour, so one pixel anywhere in a record
        // tells its state.
        const COLORREF colours[4] = {kToolImage[k], kToolImage[k], kToolImage[k], kToolImage[k]};
        images_[k] = QuarterBitmap(22, 22, colours);
      }
      dialog->AddToolRecords(records, images_);
    }
    EXPECT_TRUE(dialog->Open());
    // An icon loaded without an instance is shared by the system and must not be destroyed.
    if (icon) dialog->SetDialogIcon(::LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));
    // Sent, not posted: the frame with its icon is painted before the test reads rectangles or
    // pixels.
    dialog->SendMessage(WM_NCPAINT);
    return dialog;
  }
  HBITMAP images_[3] = {};
};

// GetWindowRgn copies into a region that must already exist, hence the empty one. A window without
// a region gives false for every point, so a test that expects a point inside also proves that a
// region was set.
bool InRegion(HWND window, int x, int y) {
  HRGN region = ::CreateRectRgn(0, 0, 0, 0);
  const bool set = ::GetWindowRgn(window, region) != ERROR;
  const bool inside = set && ::PtInRegion(region, x, y);
  ::DeleteObject(region);
  return inside;
}

}  // namespace

TEST(DialogFrame, MetricsAndClientRectangleFollowTheStyle) {
  const int systemCaption = ::GetSystemMetrics(SM_CYCAPTION);
  // In the first row the sides move out by 2, the top becomes 10 - 2 + 28 = 36 and the bottom 110
  // + 2 - 6 = 106. Without the thick frame the sides stay put and the bottom is 110 - 6 = 104. The
  // plain captions take their height from the system, so those rows are computed.
  struct Case {
    DWORD style;
    BOOL skinned;
    int border;
    KwDialogFrameMetrics metrics;
    RECT client;  // from (10, 10, 110, 110)
  } cases[] = {
      {WS_CAPTION | WS_THICKFRAME, TRUE, 4, {28, 6, 22}, {8, 36, 112, 106}},
      {WS_CAPTION, TRUE, 1, {28, 6, 22}, {10, 36, 110, 104}},
      {WS_CAPTION, FALSE, 1, {systemCaption, 5, 0}, {8, 8 + systemCaption, 112, 107}},
      {WS_DLGFRAME, FALSE, 0, {systemCaption, 5, 0}, {8, 8 + systemCaption, 112, 107}},
      {WS_POPUP | WS_THICKFRAME, TRUE, 4, {0, 0, 0}, {8, 10, 112, 112}},
      {WS_POPUP, FALSE, 0, {0, 0, 0}, {10, 10, 110, 110}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style << " skinned " << c.skinned);
    const KwDialogFrameMetrics m = GetDialogFrameMetrics(c.style, c.skinned);
    EXPECT_EQ(c.metrics.nCaption, m.nCaption);
    EXPECT_EQ(c.metrics.nBand, m.nBand);
    EXPECT_EQ(c.metrics.nToolBar, m.nToolBar);
    RECT rect = {10, 10, 110, 110};
    AdjustDialogClientRect(&rect, c.style, c.skinned, c.border, m);
    EXPECT_TRUE(::EqualRect(&c.client, &rect));
  }
}

TEST_F(DialogFixture, TheClientAreaIsWhatTheFrameLeavesOfTheSystemsOne) {
  for (BOOL skinned : {TRUE, FALSE}) {
    auto dialog = Open(kResizableTemplate, skinned);
    CRect window;
    dialog->GetWindowRect(&window);
    // With wParam FALSE the system expects a single RECT. The rectangle array is the first member
    // of the structure, so the same pointer serves, and rgrc[0] comes back as the system's own
    // client area.
    NCCALCSIZE_PARAMS params = {};
    params.rgrc[0] = window;
    ::DefWindowProcW(dialog->m_hWnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    // The template's style is written out because the live window no longer has its caption bits,
    // as the last check of the loop shows.
    AdjustDialogClientRect(&params.rgrc[0], WS_CAPTION | WS_THICKFRAME, skinned,
                           ::GetSystemMetrics(SM_CXFRAME), dialog->GetFrameMetrics());
    CRect client;
    dialog->GetClientRect(&client);
    dialog->ClientToScreen(&client);
    EXPECT_EQ(CRect(params.rgrc[0]), client);
    EXPECT_FALSE(dialog->GetStyle() & WS_CAPTION);
  }
}

TEST_F(DialogFixture, SkinnedFrameGeometryWithIconAndFourToolBarRecords) {
  CrispFaceFont crisp(4);
  auto dialog = Open(kResizableTemplate, TRUE, 4, true);
  const int w = dialog->WindowWidth();
  // The boxes are placed from the right edge: the close box is 18 pixels square, 4 from the edge,
  // and the maximise box ends 2 pixels to its left.
  EXPECT_EQ(CRect(w - 22, 4, w - 4, 22), dialog->GetCloseRect());
  EXPECT_EQ(w - 24, dialog->GetMaxRect().right);
  EXPECT_EQ(w - 43, dialog->GetMinRect().right);
  EXPECT_EQ(CRect(5, 5, 25, 25), dialog->GetIconRect());
  // The strip starts 2 pixels after the icon, which ends at 25. The fourth record ends at 33 + 3 *
  // 23 + 22 = 124; 10 pixels more give the strip's end at 134, and another 10 the text's start at
  // 144.
  EXPECT_EQ(27, dialog->GetToolBarRect().left);
  EXPECT_EQ(134, dialog->GetToolBarRect().right);
  // The records' normal images lie in the strip; the caption text starts at x = 144.
  EXPECT_EQ(kToolImage[0], dialog->Pixel(33 + 11, 14));
  EXPECT_EQ(kToolImage[0], dialog->Pixel(33 + 3 * 23 + 11, 14));
  // No text colour up to 144 and some in the 40 pixels after it: together the two checks fix where
  // the text begins.
  EXPECT_EQ(0, dialog->CountPixels(kCaptionText, CRect(1, 1, 144, 29)));
  EXPECT_LT(0, dialog->CountPixels(kCaptionText, CRect(144, 1, 144 + 40, 29)));
  CRect window;
  dialog->GetWindowRect(&window);
  EXPECT_TRUE(SaveSampleScreenshot(window, L"dialog-skinned-toolbar.bmp"));
}

TEST_F(DialogFixture, ActiveAndInactivePixelsOfSkinnedAndPlainFrames) {
  CrispFaceFont crisp(4);
  for (BOOL skinned : {TRUE, FALSE}) {
    SCOPED_TRACE(skinned ? "skinned" : "plain");
    auto dialog = Open(kFixedTemplate, skinned);
    CRect window;
    dialog->GetWindowRect(&window);
    const int w = window.Width(), h = window.Height();
    const int caption = dialog->GetFrameMetrics().nCaption;
    // A skinned caption's text follows the tool bar strip even when it has no records; a plain one
    // starts at a fixed 8.
    const int captionTextLeft = skinned ? dialog->GetToolBarRect().right + 10 : 8;
    for (BOOL active : {TRUE, FALSE}) {
      dialog->SendMessage(WM_NCACTIVATE, active);
      TestDialog::Pump();
      EXPECT_EQ(active ? kActiveBorder : kInactiveBorder, dialog->Pixel(w / 2, 0));
      EXPECT_EQ(active ? kActiveBorder : kInactiveBorder, dialog->Pixel(0, h / 2));
      EXPECT_LT(0, dialog->CountPixels(active ? kCaptionText : kInactiveCaptionText,
                                       CRect(captionTextLeft, 1, captionTextLeft + 30,
                                             caption + 1)));
      CRect client;
      dialog->GetClientRect(&client);
      dialog->ClientToScreen(&client);
      // The client centre is in screen coordinates here, so the window's corner is subtracted to
      // get what Pixel expects.
      EXPECT_EQ(kDialogColour,
                dialog->Pixel(client.CenterPoint().x - window.left, client.CenterPoint().y - window.top));
      if (!skinned) {
        // This row lies in the band that the plain frame leaves below the client area.
        EXPECT_EQ(kDialogColour, dialog->Pixel(w / 2, h - 3));
      }
      std::wstring name = std::wstring(skinned ? L"dialog-skinned-" : L"dialog-plain-") +
                          (active ? L"active.bmp" : L"inactive.bmp");
      EXPECT_TRUE(SaveSampleScreenshot(window, name.c_str()));
    }
  }
}

TEST_F(DialogFixture, EverySizeGetsTheRoundedRegion) {
  auto dialog = Open(kResizableTemplate, FALSE);
  // Two sizes one after the other, so the second resize must leave a window that already has a
  // region rounded as well.
  for (int width : {300, 360}) {
    dialog->SetWindowPos(nullptr, 0, 0, width, 200, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_FALSE(InRegion(dialog->m_hWnd, 0, 0));
    // On the top row the corner is cut up to x = 4 and the window begins at 5.
    EXPECT_FALSE(InRegion(dialog->m_hWnd, 4, 0));
    EXPECT_TRUE(InRegion(dialog->m_hWnd, 5, 0));
    EXPECT_FALSE(InRegion(dialog->m_hWnd, width - 1, 199));
    EXPECT_TRUE(InRegion(dialog->m_hWnd, width / 2, 199));
  }
}

TEST_F(DialogFixture, AMaximisedDialogCoversTheGrownWorkAreaAndDoesNotMove) {
  auto dialog = Open(kResizableTemplate, TRUE);
  dialog->ShowWindow(SW_MAXIMIZE);
  CRect work;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The maximised window reaches past the work area by a dialog frame on each side, so the
  // expected rectangle grows by the same amount.
  work.InflateRect(::GetSystemMetrics(SM_CXDLGFRAME), ::GetSystemMetrics(SM_CYDLGFRAME));
  CRect window;
  dialog->GetWindowRect(&window);
  EXPECT_EQ(work, window);
  dialog->SendMessage(WM_NCPAINT);
  CRect caption = dialog->GetCaptionRect();
  // Moving the left edge by 150 moves the centre by 75, which takes the press away from the
  // caption's left end.
  caption.left += 150;
  // On a window of normal size this press would start a move; here the rectangle must be the same
  // afterwards.
  dialog->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, dialog->ScreenParam(caption));
  TestDialog::Pump();
  CRect after;
  dialog->GetWindowRect(&after);
  EXPECT_EQ(window, after);
}

TEST_F(DialogFixture, CloseBoxPostsCloseOnlyWhenReleasedOverIt) {
  auto dialog = Open(kFixedTemplate, TRUE);
  const CRect close = dialog->GetCloseRect();
  // A press on the frame is a non-client message in screen coordinates. The release comes as a
  // client message in client coordinates, as Windows sends it to a window that has captured the
  // mouse.
  dialog->SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, dialog->ScreenParam(close));
  EXPECT_TRUE(dialog->IsAnyBoxPressed());
  dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(CRect(60, 60, 61, 61)));
  // The close is posted, so the queue must be emptied before a count of zero means anything.
  TestDialog::Pump();
  EXPECT_EQ(0, dialog->closes);
  EXPECT_FALSE(dialog->IsAnyBoxPressed());

  dialog->SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, dialog->ScreenParam(close));
  dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(close));
  TestDialog::Pump();
  EXPECT_EQ(1, dialog->closes);
  EXPECT_FALSE(dialog->IsAnyBoxPressed());
  // A later release in the client area does nothing more.
  dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(close));
  TestDialog::Pump();
  EXPECT_EQ(1, dialog->closes);
}

TEST_F(DialogFixture, MaximiseBoxMaximisesThenShowsTheRestoreImageAndRestores) {
  auto dialog = Open(kResizableTemplate, TRUE);
  CKwSysCtrlFace* face = GetDefaultFace();
  // The box is looked up on each click because it moves with the window's width, and the frame is
  // painted at the end so that the new image can be read.
  auto click = [&dialog] {
    const CRect box = dialog->GetMaxRect();
    dialog->SendMessage(WM_NCLBUTTONDOWN, HTMAXBUTTON, dialog->ScreenParam(box));
    dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(box));
    TestDialog::Pump();
    dialog->SendMessage(WM_NCPAINT);
  };

  click();
  EXPECT_TRUE(dialog->IsZoomed());
  EXPECT_EQ(std::vector<UINT>{SC_MAXIMIZE}, dialog->sysCommands);
  // Slot 20 is the maximise image and 32 the restore image; each is checked against the other, so
  // the wrong one can't pass.
  EXPECT_TRUE(ShowsImage(*dialog, dialog->GetMaxRect(), face->hBitmap[32], face->hBitmap[20]));
  click();
  EXPECT_FALSE(dialog->IsZoomed());
  EXPECT_EQ((std::vector<UINT>{SC_MAXIMIZE, SC_RESTORE}), dialog->sysCommands);
  EXPECT_TRUE(ShowsImage(*dialog, dialog->GetMaxRect(), face->hBitmap[20], face->hBitmap[32]));
}

TEST_F(DialogFixture, BoxesShowHoverAndPressedImages) {
  auto dialog = Open(kResizableTemplate, TRUE);
  CKwSysCtrlFace* face = GetDefaultFace();
  struct Case {
    UINT hit;
    CRect box;
    int normal;  // face slot of the normal image; +1 pressed, +2 hover
  } cases[] = {{HTCLOSE, dialog->GetCloseRect(), 16},
               {HTMAXBUTTON, dialog->GetMaxRect(), 20},
               {HTMINBUTTON, dialog->GetMinRect(), 24}};
  // For the close box, the hover must show slot 18, the press 17 and the pointer's leaving 16. The
  // release falls outside the box, so the loop ends with no command sent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    dialog->SendMessage(WM_NCMOUSEMOVE, c.hit, dialog->ScreenParam(c.box));
    EXPECT_TRUE(ShowsImage(*dialog, c.box, face->hBitmap[c.normal + 2], face->hBitmap[c.normal]));
    dialog->SendMessage(WM_NCLBUTTONDOWN, c.hit, dialog->ScreenParam(c.box));
    EXPECT_TRUE(ShowsImage(*dialog, c.box, face->hBitmap[c.normal + 1], face->hBitmap[c.normal]));
    dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(CRect(80, 80, 81, 81)));
    dialog->SendMessage(WM_NCMOUSEMOVE, HTCLIENT, dialog->ScreenParam(CRect(80, 80, 81, 81)));
    EXPECT_TRUE(ShowsImage(*dialog, c.box, face->hBitmap[c.normal], face->hBitmap[c.normal + 2]));
  }
  EXPECT_TRUE(dialog->sysCommands.empty());
}

TEST_F(DialogFixture, AFaceWithoutBoxImagesGivesBoxesOfNoSize) {
  // Declared before the dialog and so destroyed after it, since the dialog keeps a pointer to the
  // face and not a copy.
  CKwSysCtrlFace empty;
  auto dialog = Open(kResizableTemplate, TRUE);
  EXPECT_EQ(1, dialog->SendMessage(WM_KWSKIN_SETFACE, TRUE, reinterpret_cast<LPARAM>(&empty)));
  EXPECT_EQ(&empty, dialog->GetFace());
  for (const CRect* box : {&dialog->GetCloseRect(), &dialog->GetMaxRect(), &dialog->GetMinRect()}) {
    EXPECT_EQ(0, box->Width());
    EXPECT_EQ(0, box->Height());
  }
  dialog->SendMessage(WM_KWSKIN_SETFACE, TRUE, 0);
  EXPECT_EQ(nullptr, dialog->GetFace());
}

namespace {

// The hook is handed the dialog and the face but no context of the test's own, so it leaves what
// it saw in globals.
CWnd* g_skinnedDialog = nullptr;
CKwSysCtrlFace* g_skinnedFace = nullptr;

void NoteSkinnedDialog(CWnd* pDialog, CKwSysCtrlFace* pFace) {
  g_skinnedDialog = pDialog;
  g_skinnedFace = pFace;
}

}  // namespace

TEST_F(DialogFixture, TheAfterSkinHookSeesTheDialogAndItsFace) {
  g_pfnAfterSkinDialog = &NoteSkinnedDialog;
  auto dialog = Open(kFixedTemplate, FALSE);
  // Cleared straight after the opening, so that dialogs of later tests don't call it.
  g_pfnAfterSkinDialog = nullptr;
  EXPECT_EQ(dialog.get(), g_skinnedDialog);
  EXPECT_EQ(GetDefaultFace(), g_skinnedFace);
  EXPECT_EQ(GetDefaultFace(), dialog->GetFace());
}

TEST_F(DialogFixture, CaptionIconClickSendsItsMessageOnce) {
  auto dialog = Open(kFixedTemplate, TRUE, 0, true);
  const CRect icon = dialog->GetIconRect();
  EXPECT_EQ(HTKWCAPTIONICON, dialog->SendMessage(WM_NCHITTEST, 0, dialog->ScreenParam(icon)));
  // The press is sent with HTCAPTION although the hit test answers with the icon's own code: the
  // dialog must find the icon from the point.
  dialog->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, dialog->ScreenParam(icon));
  dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(icon));
  TestDialog::Pump();
  EXPECT_EQ(1, dialog->captionIcons);
  // Pressed and released elsewhere: nothing, and no flag stays set.
  dialog->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, dialog->ScreenParam(icon));
  dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(CRect(60, 60, 61, 61)));
  // The release outside has already ended the press, so this one over the icon must not count.
  dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(icon));
  EXPECT_EQ(1, dialog->captionIcons);
  EXPECT_FALSE(dialog->IsAnyBoxPressed());
}

TEST_F(DialogFixture, HitTestAnswersNowhereWhileTheRightButtonIsDown) {
  auto dialog = Open(kResizableTemplate, TRUE);
  const LPARAM close = dialog->ScreenParam(dialog->GetCloseRect());
  EXPECT_EQ(HTCLOSE, dialog->SendMessage(WM_NCHITTEST, 0, close));
  BYTE keys[256];
  ::GetKeyboardState(keys);
  // The high bit of a key's entry means it is down. This changes only the thread's own key state,
  // which must be put back below, or later hit tests would still see the button held.
  keys[VK_RBUTTON] = 0x80;
  ::SetKeyboardState(keys);
  EXPECT_EQ(HTNOWHERE, dialog->SendMessage(WM_NCHITTEST, 0, close));
  keys[VK_RBUTTON] = 0;
  ::SetKeyboardState(keys);
}

TEST_F(DialogFixture, AToolBarButtonSendsItsMessageOnceWhereverReleased) {
  auto dialog = Open(kResizableTemplate, TRUE, 2);
  const CRect button(33, 3, 55, 25);
  struct Case {
    CRect release;
    COLORREF shown;
  } cases[] = {{CRect(80, 80, 81, 81), kToolImage[0]}, {button, kToolImage[2]}};
  int expected = 0;
  // Released outside, the record goes back to its normal image; released over it, it shows the
  // hover image. The message counts in both cases, and it is sent, not posted: the count is read
  // without emptying the queue.
  for (const Case& c : cases) {
    dialog->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, dialog->ScreenParam(button));
    EXPECT_EQ(kToolImage[1], dialog->Pixel(40, 10));
    dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(c.release));
    EXPECT_EQ(++expected, dialog->toolMessages);
    EXPECT_EQ(c.shown, dialog->Pixel(40, 10));
  }
}

// A minimised dialog is narrow: its boxes are drawn over the tool bar's records, and a click
// there works the box, never the record under it.
TEST_F(DialogFixture, TheBoxesOfAMinimisedDialogAreHitOverTheToolBar) {
  auto dialog = Open(kResizableTemplate, TRUE, 10);
  // The order matters: the first case restores the dialog, the second maximises it, and the check
  // after the loop relies on ending maximised.
  struct Case {
    UINT hit;
    UINT command;
  } cases[] = {{HTMINBUTTON, SC_RESTORE}, {HTMAXBUTTON, SC_MAXIMIZE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    dialog->ShowWindow(SW_MINIMIZE);
    TestDialog::Pump();
    ASSERT_TRUE(dialog->IsIconic());
    dialog->SendMessage(WM_NCPAINT);
    dialog->sysCommands.clear();
    const CRect box = c.hit == HTMINBUTTON ? dialog->GetMinRect() : dialog->GetMaxRect();
    // Ten records reach to x = 263. A box beyond that would have no record under it and the case
    // would test nothing.
    ASSERT_LT(box.right, 33 + 23 * 10) << "the records reach under the box";
    const LPARAM at = dialog->ScreenParam(box);
    // The press uses the code that the dialog itself answered, as Windows would.
    const UINT hit = static_cast<UINT>(dialog->SendMessage(WM_NCHITTEST, 0, at));
    EXPECT_EQ(c.hit, hit);
    dialog->SendMessage(WM_NCLBUTTONDOWN, hit, at);
    dialog->SendMessage(WM_LBUTTONUP, 0, dialog->ClientParam(box));
    TestDialog::Pump();
    EXPECT_EQ(0, dialog->toolMessages);
    EXPECT_EQ(std::vector<UINT>{c.command}, dialog->sysCommands);
    EXPECT_FALSE(dialog->IsIconic());
  }
  EXPECT_TRUE(dialog->IsZoomed());
}

TEST_F(DialogFixture, AHoveredToolBarButtonShowsItsTip) {
  auto dialog = Open(kResizableTemplate, TRUE, 2);
  const HWND tip = dialog->ToolTipWindow(1);
  ASSERT_NE(nullptr, tip);
  // The rectangle is record 1, from 33 + 23 = 56. Its tip must be up as soon as the message
  // returns, with no delay to wait for.
  dialog->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, dialog->ScreenParam(CRect(56, 3, 78, 25)));
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_FALSE(::IsWindowVisible(dialog->ToolTipWindow(0)));
  EXPECT_EQ(kToolImage[2], dialog->Pixel(60, 10));
  // Past the last record, which ends at 78, so the tip must go.
  dialog->SendMessage(WM_NCMOUSEMOVE, HTCAPTION, dialog->ScreenParam(CRect(200, 10, 201, 11)));
  EXPECT_FALSE(::IsWindowVisible(tip));
}

namespace {

struct MenuSeen {
  HWND window = nullptr;
  bool hooked = false;
  std::vector<CString> texts;
  std::vector<UINT> grayed;  // ids of grayed items
};

// Opens the system menu by a right press on the caption and notes what the open menu shows.
MenuSeen OpenSystemMenu(TestDialog& dialog, const wchar_t* screenshot,
                        std::vector<std::function<void()>> more = {}) {
  MenuSeen seen;
  // This step runs while the menu is open, inside the call that opened it, and writes into the
  // caller's result by reference.
  std::vector<std::function<void()>> steps = {[&dialog, &seen, screenshot] {
    seen.window = FindPopupMenuWindow();
    seen.hooked = seen.window && CMenuHook::FindMenuHook(seen.window, TRUE) != nullptr;
    // The menu's items are in the first popup of the handle returned, not in the handle itself.
    HMENU popup = ::GetSubMenu(dialog.GetSystemMenu(), 0);
    CKwNewMenu* shown = NewMenuFromHandle(popup);
    for (int i = 0; shown && i < ::GetMenuItemCount(popup); ++i) {
      seen.texts.push_back(shown->arrItems[i]->strText);
      const UINT id = ::GetMenuItemID(popup, i);
      const UINT state = ::GetMenuState(popup, i, MF_BYPOSITION);
      // A separator can carry the grayed state too, so it is left out of the list.
      if ((state & MF_GRAYED) && !(state & MF_SEPARATOR)) seen.grayed.push_back(id);
    }
    if (screenshot && seen.window) {
      CRect area;
      ::GetWindowRect(seen.window, &area);
      SaveSampleScreenshot(area, screenshot);
    }
  }};
  for (auto& step : more) steps.push_back(step);
  // The script must be set up before the press: the SendMessage below returns only once the menu
  // has closed.
  RunMenuScript(steps);
  CRect caption = dialog.GetCaptionRect();
  caption.left += 150;
  dialog.SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, dialog.ScreenParam(caption));
  StopMenuScript();
  TestDialog::Pump();
  return seen;
}

}  // namespace

TEST_F(DialogFixture, SystemMenuShowsItsSevenItemsEveryTimeInTheHooksFrame) {
  auto dialog = Open(kResizableTemplate, TRUE);
  const std::vector<CString> texts = {L"还原(&R)", L"移动(&M)", L"大小(&S)", L"最小化(&N)",
                                      L"最大化(&X)", L"", L"关闭(&C)\tAlt+F4"};
  // Opened twice on one dialog, so that items added again or lost at the second opening would
  // show. The empty text among the seven is the separator.
  for (const wchar_t* shot : {L"dialog-system-menu.bmp", static_cast<const wchar_t*>(nullptr)}) {
    MenuSeen seen = OpenSystemMenu(*dialog, shot);
    ASSERT_NE(nullptr, seen.window);
    EXPECT_TRUE(seen.hooked);
    EXPECT_EQ(texts, seen.texts);
    EXPECT_EQ(std::vector<UINT>{0xF006}, seen.grayed);
  }
  EXPECT_EQ(nullptr, g_hMenuHook);
}

TEST_F(DialogFixture, SystemMenuEnablesItemsByStyleAndState) {
  auto dialog = Open(kResizableTemplate, TRUE);
  dialog->ShowWindow(SW_MAXIMIZE);
  dialog->SendMessage(WM_NCPAINT);
  // The ids come in the order of the menu's positions, so the order is part of the check. 0xF006,
  // the one item grayed at normal size, is enabled once the dialog is maximised.
  EXPECT_EQ((std::vector<UINT>{0xF002, 0xF001, 0xF004}), OpenSystemMenu(*dialog, nullptr).grayed);
  auto fixed = Open(kFixedTemplate, FALSE);
  EXPECT_EQ((std::vector<UINT>{0xF006, 0xF001, 0xF003, 0xF004}),
            OpenSystemMenu(*fixed, nullptr).grayed);
}

TEST_F(DialogFixture, CloseInTheSystemMenuClosesTheDialog) {
  auto dialog = Open(kFixedTemplate, TRUE);
  OpenSystemMenu(*dialog, nullptr, {[] {
                   HWND menu = FindPopupMenuWindow();
                   // In a menu with nothing selected the up key goes to the last item, which is
                   // Close; the return key then chooses it.
                   PostKey(menu, VK_UP);
                   PostKey(menu, VK_RETURN);
                 }});
  TestDialog::Pump();
  EXPECT_EQ(std::vector<UINT>{SC_CLOSE}, dialog->sysCommands);
  EXPECT_EQ(1, dialog->closes);
}

TEST_F(DialogFixture, AWindowWithoutCaptionBitsHasNoSystemMenuAndPaintsNoCaption) {
  auto dialog = Open(kBareTemplate, FALSE);
  EXPECT_EQ(nullptr, dialog->GetSystemMenu());
  EXPECT_EQ(0, dialog->GetFrameMetrics().nCaption);
  CRect window, client;
  dialog->GetWindowRect(&window);
  dialog->GetClientRect(&client);
  // Equal widths show that the frame takes nothing from the sides either.
  EXPECT_EQ(window.Width(), client.Width());
}

TEST_F(DialogFixture, TheMenuBarIsMadeOwnerDrawn) {
  auto dialog = Open(kMenuBarTemplate, FALSE);
  HMENU bar = ::GetMenu(dialog->m_hWnd);
  ASSERT_NE(nullptr, bar);
  EXPECT_NE(nullptr, NewMenuFromHandle(bar));
  MENUITEMINFOW info = {};
  info.cbSize = sizeof(info);
  // Only the type is asked for, of the item at position 1; cbSize must be filled in or the call
  // fails.
  info.fMask = MIIM_FTYPE;
  ASSERT_TRUE(::GetMenuItemInfoW(bar, 1, TRUE, &info));
  EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
}

TEST_F(DialogFixture, ControlTipsComeFromTheDictionary) {
  // The entry's key is the text with _TIP added. The dictionary is made before the dialog and
  // outlives it.
  TestDictionary dictionary(L"Go_TIP=按下它");
  auto dialog = Open(kResizableTemplate, FALSE);
  CWnd* button = dialog->GetDlgItem(1001);
  // Returns the dialog's answer: 1 for a missing text or control, 2 for a text with no entry, 0
  // when the tip was added. The string lives until SendMessage returns.
  auto add = [&dialog](const wchar_t* text, CWnd* control) {
    CString kept(text);
    return dialog->SendMessage(WM_KWSKIN_ADDCTRLTIP, text ? reinterpret_cast<WPARAM>(&kept) : 0,
                               reinterpret_cast<LPARAM>(control));
  };
  EXPECT_EQ(1, add(nullptr, button));
  EXPECT_EQ(1, add(L"Go", nullptr));
  EXPECT_EQ(2, add(L"Stop", button));
  EXPECT_EQ(0, add(L"Go", button));
  EXPECT_EQ(0, dialog->SendMessage(WM_KWSKIN_GETVALUE));
}

TEST_F(DialogFixture, EnterClicksAFocusedButtonAndInAnEditGoesToTheDialog) {
  auto dialog = Open(kResizableTemplate, FALSE);
  const HWND button = dialog->GetDlgItem(1001)->m_hWnd;
  ::SetFocus(button);
  // The messages are built by hand and given to PreTranslateMessage directly, because Pump doesn't
  // call it. In the key-up, bits 30 and 31 say that the key was down and is now being released.
  // The pair must make one click, not two.
  MSG down = {button, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  MSG up = {button, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001), 0, {0, 0}};
  EXPECT_TRUE(dialog->PreTranslateMessage(&down));
  EXPECT_TRUE(dialog->PreTranslateMessage(&up));
  TestDialog::Pump();
  EXPECT_EQ(1, dialog->clicks);
  EXPECT_EQ(0, dialog->oks);

  const HWND edit = dialog->GetDlgItem(1002)->m_hWnd;
  ::SetFocus(edit);
  MSG enter = {edit, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
  dialog->PreTranslateMessage(&enter);
  TestDialog::Pump();
  // In the edit the same key reaches OnOK, and the button's count stays at one.
  EXPECT_EQ(1, dialog->oks);
  EXPECT_EQ(1, dialog->clicks);
}

TEST_F(DialogFixture, StaticsAreColouredOnTheDialogColourAndEditsKeepTheirs) {
  auto dialog = Open(kResizableTemplate, FALSE);
  // An edit made after the skin pass stays a framework edit: the dialog alone colours it.
  CEdit readOnly;
  ASSERT_TRUE(readOnly.Create(WS_CHILD | ES_READONLY, CRect(0, 0, 40, 12), dialog.get(), 1006));
  HDC dc = ::CreateCompatibleDC(nullptr);
  // Asks the dialog as a control's paint would. The text colour is set to an unlikely value first,
  // so a handler that left it alone would be noticed.
  auto colour = [&](int id, COLORREF* text, COLORREF* brushColour) {
    ::SetTextColor(dc, RGB(1, 2, 3));
    auto brush = reinterpret_cast<HBRUSH>(dialog->SendMessage(
        WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
        reinterpret_cast<LPARAM>(dialog->GetDlgItem(id)->m_hWnd)));
    LOGBRUSH logBrush = {};
    ::GetObjectW(brush, sizeof(logBrush), &logBrush);
    *text = ::GetTextColor(dc);
    *brushColour = logBrush.lbColor;
  };
  COLORREF text = 0, brush = 0;
  colour(1004, &text, &brush);
  EXPECT_EQ(0x000000u, text);
  EXPECT_EQ(kDialogColour, brush);
  EXPECT_EQ(TRANSPARENT, ::GetBkMode(dc));
  // This static's text must be white, so the colour depends on the control and not on the message
  // alone.
  colour(1005, &text, &brush);
  EXPECT_EQ(0xFFFFFFu, text);
  // The read-only edit gets what the system gives any control.
  colour(1006, &text, &brush);
  EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), text);
  EXPECT_EQ(::GetSysColor(COLOR_3DFACE), brush);
  // Holds only while the system's 3D face colour differs from the dialog colour.
  EXPECT_NE(kDialogColour, brush);
  ::DeleteDC(dc);
}
