// The face-aware window base: faces changed by message, its background, its run-time class.
#include <gtest/gtest.h>

#include <vector>

#include "controls/CKwSysFaceWnd.h"
#include "controls/KwMessages.h"
#include "tests/controls/TestCanvas.h"

using namespace NS_KwWinCtrl;

namespace {

// A COLORREF keeps red in its low byte, so this is red 0xCF, green 0xE0, blue 0xF6. The background
// test expects it from a window that was never given a face.
constexpr COLORREF kWindowColour = 0xF6E0CF;

// OnFaceChanged does not call the base, so a test sees the notifications without any base reaction
// to them.
class RecordingFaceWnd : public CKwSysFaceWnd {
 public:
  std::vector<BOOL> faceChanges;  // the redraw flag of each OnFaceChanged
  int paints = 0;

  BOOL CreatePopup(int width, int height) {
    return CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), L"", WS_POPUP | WS_VISIBLE, 30, 30,
                    width, height, nullptr, nullptr);
  }
  void OnFaceChanged(BOOL redraw) override { faceChanges.push_back(redraw); }

 protected:
  afx_msg void OnPaint() {
    // Constructing CPaintDC validates the update region. Without it WM_PAINT would keep coming and
    // the check for an empty update region could not hold.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingFaceWnd, CKwSysFaceWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

bool Holds(CKwSysCtrlFace* face, CWnd* window) {
  for (int i = 0; i < face->arrWindows.GetSize(); ++i)
    if (face->arrWindows[i] == window) return true;
  return false;
}

CKwSysCtrlFace* SendSetFace(CWnd& window, CKwSysCtrlFace* face, BOOL redraw) {
  // The redraw flag travels in wParam and the face in lParam; the result is the face held before,
  // null if there was none.
  return reinterpret_cast<CKwSysCtrlFace*>(
      window.SendMessage(WM_KWSKIN_SETFACE, redraw, reinterpret_cast<LPARAM>(face)));
}

}  // namespace

TEST(SysFaceWnd, SetFaceMessageMovesTheWindowBetweenFacesAndReturnsThePreviousOne) {
  InitSkinFaces();
  CKwSysCtrlFace* current = GetDefaultFace();
  CKwSysCtrlFace second;
  RecordingFaceWnd window;
  ASSERT_TRUE(window.CreatePopup(40, 30));

  EXPECT_EQ(nullptr, SendSetFace(window, current, FALSE));
  EXPECT_TRUE(Holds(current, &window));
  EXPECT_EQ(current, SendSetFace(window, &second, TRUE));
  EXPECT_FALSE(Holds(current, &window));
  EXPECT_TRUE(Holds(&second, &window));
  // The same face again changes no list but still tells the window.
  EXPECT_EQ(&second, SendSetFace(window, &second, FALSE));
  EXPECT_EQ(1, second.arrWindows.GetSize());
  EXPECT_EQ(&second, SendSetFace(window, nullptr, FALSE));
  EXPECT_FALSE(Holds(&second, &window));
  EXPECT_FALSE(Holds(current, &window));
  EXPECT_EQ(nullptr, window.GetFace());
  EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE, FALSE, FALSE}), window.faceChanges);
}

TEST(SysFaceWnd, OnlyARedrawingFaceChangeRepaintsAtOnce) {
  InitSkinFaces();
  RecordingFaceWnd window;
  ASSERT_TRUE(window.CreatePopup(40, 30));
  // Flushes the paint due from creation, so that `before` is a settled base for the counts below.
  window.UpdateWindow();
  const int before = window.paints;

  window.SetFace(GetDefaultFace(), FALSE);
  // No message is dispatched between these calls, so a paint is counted only if SetFace brings it
  // about synchronously.
  EXPECT_EQ(before, window.paints);
  window.SetFace(nullptr, TRUE);
  EXPECT_EQ(before + 1, window.paints);
  CRect pending;
  EXPECT_FALSE(window.GetUpdateRect(&pending));
}

TEST(SysFaceWnd, DestroyingTheObjectLeavesItsFace) {
  InitSkinFaces();
  CKwSysCtrlFace* current = GetDefaultFace();
  auto* window = new CKwSysFaceWnd;
  // No window handle exists here: joining and leaving a face's list works on the object alone.
  window->SetFace(current, FALSE);
  ASSERT_TRUE(Holds(current, window));
  delete window;
  EXPECT_FALSE(Holds(current, window));
}

TEST(SysFaceWnd, BackgroundFillsTheClientAreaInTheFacesWindowColour) {
  InitSkinFaces();
  RecordingFaceWnd window;
  ASSERT_TRUE(window.CreatePopup(40, 30));
  Canvas canvas(60, 50);

  window.DrawBackground(canvas.dc());
  // All 1200 client pixels are filled; (40, 10) is in the first column right of them and (10, 30)
  // in the first row below, so both keep the paper colour.
  EXPECT_EQ(40 * 30, canvas.Count(kWindowColour, 0, 0, 40, 30));
  EXPECT_EQ(kPaper, canvas.At(40, 10));
  EXPECT_EQ(kPaper, canvas.At(10, 30));

  CKwSysCtrlFace own;
  own.crColor[IDS_COLOR_WINDOW] = RGB(10, 120, 30);
  window.SetFace(&own, FALSE);
  window.DrawBackground(canvas.dc());
  EXPECT_EQ(RGB(10, 120, 30), canvas.At(39, 29));
  // `own` is declared after `window` and so is destroyed first; detaching here keeps the window
  // from holding a face that is gone.
  window.SetFace(nullptr, FALSE);
}

TEST(SysFaceWnd, RunTimeClassBuildsAnEmptyWindowlessObject) {
  CObject* object = RUNTIME_CLASS(CKwSysFaceWnd)->CreateObject();
  ASSERT_NE(nullptr, object);
  EXPECT_STREQ("CKwSysFaceWnd", object->GetRuntimeClass()->m_lpszClassName);
  ASSERT_TRUE(object->IsKindOf(RUNTIME_CLASS(CWnd)));
  auto* window = static_cast<CKwSysFaceWnd*>(object);
  EXPECT_EQ(nullptr, window->m_hWnd);
  EXPECT_EQ(nullptr, window->GetFace());
  delete object;
}
