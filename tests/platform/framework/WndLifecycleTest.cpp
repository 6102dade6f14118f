// Windows and their objects: taking a window at creation, subclassing, the handle table, passing
// messages on, self-deletion and exceptions in handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/framework/WindowsTestIds.h"
#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

// Notes the first messages its window sends it and takes styles away in PreSubclassWindow.
template <class Base>
class CreationProbe : public Base {
 public:
  using Base::Base;

  // Style bits taken away in PreSubclassWindow; zero leaves the style as created. Set it before
  // creating the window, since the hook runs during creation.
  DWORD removeStyle = 0;
  DWORD styleSeenByPreSubclass = 0;
  std::vector<std::wstring> events;

 protected:
  void PreSubclassWindow() override {
    events.push_back(L"PreSubclassWindow");
    // Read before the change, so that a test can compare the style asked for with the one left.
    styleSeenByPreSubclass = this->GetStyle();
    this->ModifyStyle(removeStyle, 0);
    Base::PreSubclassWindow();
  }
  // Notes an event before the base class acts on it, so the order kept is the order of arrival.
  // Repeats are kept too and are dropped later by FirstOccurrences.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_NCCREATE: events.push_back(L"WM_NCCREATE"); break;
      case WM_NCCALCSIZE: events.push_back(L"WM_NCCALCSIZE"); break;
      case WM_CREATE: events.push_back(L"WM_CREATE"); break;
      case WM_INITDIALOG: events.push_back(L"WM_INITDIALOG"); break;
    }
    return Base::WindowProc(message, wParam, lParam);
  }
};

// The order of the first occurrences of the given events.
std::vector<std::wstring> FirstOccurrences(const std::vector<std::wstring>& events) {
  std::vector<std::wstring> order;
  // WM_NCCALCSIZE may come again later in a window's creation; only its first place counts.
  // PreSubclassWindow, WM_NCCALCSIZE, WM_CREATE, WM_NCCALCSIZE gives the first three.
  for (const auto& e : events)
    if (std::find(order.begin(), order.end(), e) == order.end()) order.push_back(e);
  return order;
}

// Compares sizes and not positions: the client rectangle starts at (0, 0), while the window
// rectangle is in screen coordinates. Equal sizes mean that no border or caption takes room.
void ExpectNoFrame(CWnd& wnd) {
  CRect client, window;
  wnd.GetClientRect(&client);
  wnd.GetWindowRect(&window);
  EXPECT_EQ(window.Width(), client.Width());
  EXPECT_EQ(window.Height(), client.Height());
}

// The style has to change before WM_NCCALCSIZE, the message that settles the client area; a later
// change would leave room for a frame the style no longer has.
TEST(WndCreationTest, PreSubclassWindowRunsFirstAndItsStyleChangeShapesTheFrame) {
  CreationProbe<CWnd> wnd;
  wnd.removeStyle = WS_CAPTION | WS_THICKFRAME;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"probe", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, 30, 30,
                           200, 150, nullptr, nullptr));

  EXPECT_EQ((std::vector<std::wstring>{L"PreSubclassWindow", L"WM_NCCREATE", L"WM_NCCALCSIZE", L"WM_CREATE"}),
            FirstOccurrences(wnd.events));
  // WS_CAPTION is made of two bits, so the masked value is compared with the whole constant: a
  // test for non-zero would pass with a border alone.
  EXPECT_EQ(static_cast<DWORD>(WS_CAPTION), wnd.styleSeenByPreSubclass & WS_CAPTION);
  EXPECT_EQ(0u, wnd.GetStyle() & (WS_CAPTION | WS_THICKFRAME));
  ExpectNoFrame(wnd);
  EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(wnd.m_hWnd));
}

// The same order holds for a window the dialog manager creates from a template, with WM_INITDIALOG
// after the creation messages.
TEST(WndCreationTest, DialogIsTakenBeforeItsFirstMessage) {
  CreationProbe<CDialog> dialog;
  dialog.removeStyle = WS_CAPTION | WS_THICKFRAME;
  ASSERT_TRUE(dialog.Create(IDD_FRAMED));

  EXPECT_EQ((std::vector<std::wstring>{L"PreSubclassWindow", L"WM_NCCREATE", L"WM_NCCALCSIZE", L"WM_CREATE",
                                       L"WM_INITDIALOG"}),
            FirstOccurrences(dialog.events));
  EXPECT_EQ(0u, dialog.GetStyle() & (WS_CAPTION | WS_THICKFRAME));
  ExpectNoFrame(dialog);
  // Only the dialog itself was taken, not the controls created for it.
  HWND label = ::GetDlgItem(dialog.m_hWnd, IDC_LABEL);
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(label));
  dialog.DestroyWindow();
}

TEST(WndCreationTest, CreateWithoutClassUsesTheDefaultChildClass) {
  HostWindow host;
  CWnd child;
  // WS_CHILD is not passed here; the check of the style below shows that Create adds it.
  ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(5, 5, 60, 40), &host, 77));
  EXPECT_EQ(77, child.GetDlgCtrlID());
  EXPECT_EQ(static_cast<DWORD>(WS_CHILD), child.GetStyle() & WS_CHILD);
  EXPECT_EQ(&host, child.GetParent());
  EXPECT_EQ(static_cast<ULONG_PTR>(CS_DBLCLKS), GetClassLongPtrW(child.m_hWnd, GCL_STYLE) & CS_DBLCLKS);
}

// The same style and brush must give the very same name pointer, while another style gives a name
// of different text.
TEST(WndCreationTest, RegisteredClassesAreSharedAndComeBackAfterUnregistering) {
  HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
  LPCWSTR first = AfxRegisterWndClass(CS_SAVEBITS, nullptr, brush);
  LPCWSTR again = AfxRegisterWndClass(CS_SAVEBITS, nullptr, brush);
  LPCWSTR other = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS);
  EXPECT_EQ(first, again);
  EXPECT_STRNE(first, other);

  WNDCLASSW info = {};
  ASSERT_TRUE(GetClassInfoW(AfxGetInstanceHandle(), first, &info));
  EXPECT_EQ(static_cast<UINT>(CS_SAVEBITS), info.style);
  EXPECT_EQ(brush, info.hbrBackground);

  // Works only while no window of the class exists, which is why the popup is made after the
  // renewal.
  ASSERT_TRUE(UnregisterClassW(first, AfxGetInstanceHandle()));
  LPCWSTR renewed = AfxRegisterWndClass(CS_SAVEBITS, nullptr, brush);
  EXPECT_STREQ(first, renewed);
  // Creating a window proves that the class is registered again, which an equal name alone would
  // not show.
  CWnd popup;
  EXPECT_TRUE(popup.CreateEx(0, renewed, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
}

TEST(WndSubclassTest, AWindowHasOneOwnerAtATime) {
  HostWindow host;
  HWND edit = CreateRawChild(L"EDIT", 0, 501, host.m_hWnd);
  CWnd first, second, third;
  ASSERT_TRUE(first.SubclassWindow(edit));
  // Taken after the first object has the window, so that the comparison below shows whether a
  // refused attempt changed the window procedure.
  WNDPROC routed = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC));

  EXPECT_FALSE(second.SubclassWindow(edit));
  EXPECT_FALSE(second.Attach(edit));
  EXPECT_FALSE(third.SubclassDlgItem(501, &host));
  EXPECT_EQ(nullptr, second.m_hWnd);
  EXPECT_EQ(nullptr, third.m_hWnd);
  EXPECT_EQ(&first, CWnd::FromHandlePermanent(edit));
  EXPECT_EQ(routed, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_WNDPROC)));

  // Given back, the window can be taken again.
  EXPECT_EQ(edit, first.UnsubclassWindow());
  EXPECT_TRUE(third.SubclassDlgItem(501, &host));
  EXPECT_EQ(&third, CWnd::FromHandlePermanent(edit));
  // The host has no control with the id 999, so there is nothing to take.
  EXPECT_FALSE(second.SubclassDlgItem(999, &host));
}

TEST(WndSubclassTest, WindowsCreatedByTheFrameworkAreOwnedToo) {
  HostWindow host;
  CWnd intruder;
  // CreateEx has already tied the window to its object, so it is refused just like one taken by
  // SubclassWindow.
  EXPECT_FALSE(intruder.SubclassWindow(host.m_hWnd));
  EXPECT_EQ(&host, CWnd::FromHandlePermanent(host.m_hWnd));
}

// The object of each window of a class whose procedure hands its windows to the framework.
class HandedOver : public CWnd {
 public:
  // Counts the objects that exist, so the test can see that destroying a window also deleted its
  // object.
  static int alive;
  int custom = 0;
  HandedOver() { ++alive; }
  ~HandedOver() override { --alive; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_APP) return ++custom;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Requires an object made with new, as the class procedure makes it. Nothing may touch the
  // object after this.
  void PostNcDestroy() override { delete this; }
};
int HandedOver::alive = 0;

// Gives every window of its class an object on its first message, with the class's base
// procedure, then lets the framework run.
WNDPROC g_handOverBase = nullptr;
// The first message finds no owner and makes one; later messages find it. No pointer is kept here,
// since the object deletes itself with its window. g_handOverBase must be set before a window is
// created, because the first message already reads it.
LRESULT CALLBACK HandOverClassProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!CWnd::FromHandlePermanent(hWnd)) (new HandedOver)->SubclassWindowWithBase(hWnd, g_handOverBase);
  return ::CallWindowProcW(AfxGetAfxWndProc(), hWnd, message, wParam, lParam);
}

// Calling the class procedure again would hand each message straight back to the framework: what
// the object leaves goes to the base instead, the system's DefWindowProc or a system control's.
TEST(WndSubclassTest, AClassProcedureHandsItsWindowsToTheFrameworkOverTheBaseItNames) {
  WNDCLASSW staticClass = {};
  // A null instance asks for the system's own class. Its record gives the control's procedure and
  // also the extra window bytes that this procedure relies on.
  ASSERT_TRUE(GetClassInfoW(nullptr, L"STATIC", &staticClass));
  struct Case {
    WNDCLASSW attributes;  // of the class, apart from name and procedure
    WNDPROC base;
    LRESULT dialogCode;    // the base's answer to WM_GETDLGCODE
  };
  // A null base stands for DefWindowProc, which answers WM_GETDLGCODE with 0, while the static
  // control answers DLGC_STATIC. The differing answers tell which base a message reached.
  const Case cases[] = {{WNDCLASSW{}, nullptr, 0}, {staticClass, staticClass.lpfnWndProc, DLGC_STATIC}};
  for (const Case& c : cases) {
    g_handOverBase = c.base;
    // Starts from the copied attributes, so the static control's extra bytes are kept when the
    // procedure and name are replaced.
    WNDCLASSW wc = c.attributes;
    const WNDPROC classProc = &HandOverClassProc;
    wc.lpfnWndProc = classProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"HandOverTest";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND hWnd = CreateWindowExW(0, L"HandOverTest", L"交给框架", WS_POPUP, 0, 0, 50, 50, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    ASSERT_NE(nullptr, dynamic_cast<HandedOver*>(CWnd::FromHandlePermanent(hWnd)));
    // The counter belongs to the object, so the first WM_APP to each new window answers 1.
    EXPECT_EQ(1, SendMessageW(hWnd, WM_APP, 0, 0));
    EXPECT_EQ(c.dialogCode, SendMessageW(hWnd, WM_GETDLGCODE, 0, 0));
    EXPECT_EQ(L"交给框架", TextOf(hWnd));
    SetWindowTextW(hWnd, L"新标题");
    EXPECT_EQ(L"新标题", TextOf(hWnd));
    DestroyWindow(hWnd);
    EXPECT_EQ(0, HandedOver::alive);
    // Both rounds use one class name, so it has to be free again before the next registration, and
    // its window must be gone first.
    UnregisterClassW(L"HandOverTest", GetModuleHandleW(nullptr));
  }
}

TEST(WndHandleMapTest, UnownedWindowsGetTemporaryWrappers) {
  HostWindow host;
  HWND raw = CreateRawChild(L"STATIC", 0, 600, host.m_hWnd, L"raw");
  CWnd* wrapper = CWnd::FromHandle(raw);
  ASSERT_NE(nullptr, wrapper);
  EXPECT_EQ(raw, wrapper->m_hWnd);
  // Asking twice gives the same wrapper, not a second one for the same window.
  EXPECT_EQ(wrapper, CWnd::FromHandle(raw));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(raw));
  EXPECT_EQ(&host, CWnd::FromHandle(host.m_hWnd));
  EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));

  // Dropping the temporaries leaves windows and owners alone.
  AfxDeleteTempMaps();
  EXPECT_TRUE(IsWindow(raw));
  // Looked up anew: the earlier wrapper pointer must not be used once the temporary ones are
  // dropped.
  EXPECT_EQ(raw, CWnd::FromHandle(raw)->m_hWnd);
  EXPECT_EQ(&host, CWnd::FromHandle(host.m_hWnd));

  // Owners are found from every thread.
  CWnd* seenByWorker = nullptr;
  // Joined at once, so the result is complete before it is read.
  std::thread([&] { seenByWorker = CWnd::FromHandlePermanent(host.m_hWnd); }).join();
  EXPECT_EQ(&host, seenByWorker);
}

// Counts characters and passes them on to the edit control only when told to.
class CharFilter : public CWnd {
 public:
  bool passOn = true;
  bool touchTextFirst = false;
  int seen = 0;

 protected:
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Counted before any choice, so characters held back from the control count as well.
    ++seen;
    // A nested message must not disturb which message Default() passes on.
    if (touchTextFirst) SendMessage(WM_GETTEXTLENGTH);
    // Default takes no arguments: it passes on the message being handled, which is why the nested
    // WM_GETTEXTLENGTH above is a real test of it.
    if (passOn) Default();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CharFilter, CWnd)
  ON_WM_CHAR()
END_MESSAGE_MAP()

TEST(WndDefaultTest, DefaultPassesTheCurrentMessageToTheNativeControl) {
  HostWindow host;
  HWND edit = CreateRawChild(L"EDIT", 0, 502, host.m_hWnd);
  CharFilter filter;
  ASSERT_TRUE(filter.SubclassWindow(edit));

  SendMessageW(edit, WM_CHAR, L'a', 1);
  filter.touchTextFirst = true;
  SendMessageW(edit, WM_CHAR, L'b', 1);
  filter.passOn = false;
  SendMessageW(edit, WM_CHAR, L'c', 1);
  // All three characters reach the handler, but the last is not passed on, so the control holds
  // only the first two.
  EXPECT_EQ(3, filter.seen);
  EXPECT_EQ(L"ab", TextOf(edit));

  // Messages without an entry go on to the control unchanged.
  filter.SetWindowText(L"纯文本");
  EXPECT_EQ(L"纯文本", TextOf(edit));
}

// Frees itself once its window is gone and counts that in a static, which can still be read after
// the object no longer exists.
class SelfDeleting : public CWnd {
 public:
  static int deleted;
  ~SelfDeleting() override { ++deleted; }

 protected:
  void PostNcDestroy() override { delete this; }
};
int SelfDeleting::deleted = 0;

TEST(WndDestroyTest, PostNcDestroyLetsAnObjectDeleteItselfHoweverItsWindowGoes) {
  HostWindow host;
  // Set back to zero so the totals below hold even if the test is repeated in one process.
  SelfDeleting::deleted = 0;
  auto make = [&] {
    auto* wnd = new SelfDeleting;
    EXPECT_TRUE(wnd->Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 20, 20), &host, 10));
    // Hands out the window handle and not the object, since the object is gone once the window is
    // destroyed. The handle can still be looked up afterwards.
    return wnd->m_hWnd;
  };

  HWND byObject = make();
  CWnd::FromHandlePermanent(byObject)->DestroyWindow();
  EXPECT_EQ(1, SelfDeleting::deleted);

  HWND bySystem = make();
  ::DestroyWindow(bySystem);
  EXPECT_EQ(2, SelfDeleting::deleted);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bySystem));

  // Through a wrapper that does not own the window.
  HWND byWrapper = make();
  CWnd plain(byWrapper);
  EXPECT_TRUE(plain.DestroyWindow());
  // The wrapper's handle is cleared as well, although the window belonged to another object.
  EXPECT_EQ(nullptr, plain.m_hWnd);
  EXPECT_EQ(3, SelfDeleting::deleted);

  make();
  make();
  // Destroying the host destroys its two remaining children, so the count goes from 3 to 5.
  host.DestroyWindow();
  EXPECT_EQ(5, SelfDeleting::deleted);
}

TEST(WndDestroyTest, AnObjectOutlivesItsWindowAndCanMakeAnother) {
  HostWindow host;
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 10, 10), &host, 11));
  HWND first = child.m_hWnd;
  ::DestroyWindow(first);
  // The object lets go of its handle even when the system destroys the window directly; this
  // leaves it free for the second Create.
  EXPECT_EQ(nullptr, child.m_hWnd);
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(first));
  EXPECT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 10, 10), &host, 11));
}

// Throws from creation, painting and message handlers on request or always, with counters for what
// still ran. OnEcho answers normally, so a test can check that the window works after an
// exception.
class ThrowingWnd : public CWnd {
 public:
  bool failCreate = false;
  bool failPreSubclass = false;
  int postNcDestroyCalls = 0;
  int paints = 0;

 protected:
  void PreSubclassWindow() override {
    if (failPreSubclass) throw std::runtime_error("PreSubclassWindow");
  }
  void PostNcDestroy() override { ++postNcDestroyCalls; }
  afx_msg int OnCreate(LPCREATESTRUCTW cs) {
    if (failCreate) throw std::runtime_error("OnCreate");
    return CWnd::OnCreate(cs);
  }
  afx_msg void OnPaint() {
    ++paints;
    // Thrown without BeginPaint, so the handler itself leaves the area still marked for painting.
    throw std::logic_error("OnPaint");
  }
  afx_msg LRESULT OnStdThrow(WPARAM, LPARAM) { throw std::runtime_error("handler"); }
  // Thrown as a pointer to a new object, unlike the standard exceptions here, which are thrown by
  // value; both kinds must be caught.
  afx_msg LRESULT OnFrameworkThrow(WPARAM, LPARAM) { throw new CInvalidArgException; }
  afx_msg LRESULT OnEcho(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_MESSAGE(WM_APP, &ThrowingWnd::OnStdThrow)
  ON_MESSAGE(WM_APP + 1, &ThrowingWnd::OnFrameworkThrow)
  ON_MESSAGE(WM_APP + 2, &ThrowingWnd::OnEcho)
END_MESSAGE_MAP()

TEST(WndExceptionTest, ExceptionsInHandlersStayInsideTheWindowProcedure) {
  ThrowingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
  // A handler that throws yields the answer 0; the later 41 + 1 = 42 shows that the window still
  // answers.
  EXPECT_EQ(0, wnd.SendMessage(WM_APP));
  EXPECT_EQ(0, wnd.SendMessage(WM_APP + 1));
  EXPECT_EQ(42, wnd.SendMessage(WM_APP + 2, 41));

  // A paint handler that throws still settles the paint request.
  wnd.Invalidate();
  // Paints at once without the queue. PumpPending then gives any paint request left over a chance
  // to run, which would raise the count above 1.
  wnd.UpdateWindow();
  PumpPending();
  EXPECT_EQ(1, wnd.paints);
  CRect pending;
  EXPECT_FALSE(GetUpdateRect(wnd.m_hWnd, &pending, FALSE));
  EXPECT_TRUE(IsWindow(wnd.m_hWnd));
}

TEST(WndExceptionTest, CreationHandlersThatThrow) {
  ThrowingWnd refused;
  refused.failCreate = true;
  // The exception in OnCreate makes the creation fail, and the object is left without a handle
  // after exactly one PostNcDestroy.
  EXPECT_FALSE(refused.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  EXPECT_EQ(nullptr, refused.m_hWnd);
  EXPECT_EQ(1, refused.postNcDestroyCalls);

  // PreSubclassWindow runs inside the system's creation: its exception ends there and the
  // window still reaches its object.
  ThrowingWnd shaky;
  shaky.failPreSubclass = true;
  ASSERT_TRUE(shaky.CreateEx(0, nullptr, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The answer 7 + 1 = 8 comes from OnEcho, so messages do reach the object's message map.
  EXPECT_EQ(8, shaky.SendMessage(WM_APP + 2, 7));
}

}  // namespace
