// ActiveX hosting: a control made by class id, placed in a framework window, driven by dispatch
// ids. The test's own small control is registered for this process only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/framework/WindowsTestSupport.h"

namespace {

// {5C1D6E2A-8B3F-4A7E-9D21-3F6A0B7C4E19}
const CLSID CLSID_TestControl = {0x5c1d6e2a, 0x8b3f, 0x4a7e, {0x9d, 0x21, 0x3f, 0x6a, 0x0b, 0x7c, 0x4e, 0x19}};
// {0B5E7F11-2C44-4D8A-A6B3-71E2C9D05A38}, registered nowhere.
const CLSID CLSID_Missing = {0x0b5e7f11, 0x2c44, 0x4d8a, {0xa6, 0xb3, 0x71, 0xe2, 0xc9, 0xd0, 0x5a, 0x38}};

// The tests pass these ids to the wrapper and TestControl::Invoke matches on them. kMovie is read
// and written as a property, while kStop and kPair are called as methods.
const DISPID kMovie = 0x66;
const DISPID kStop = 0x71;
const DISPID kPair = 0x72;

// What the test control went through; one control at a time.
struct ControlLog {
  // Constructions less destructions of TestControl. A value of 0 after teardown shows that the
  // last reference to the control was released, not merely that its window has gone.
  int alive = 0;
  bool closed = false;
  HWND window = nullptr;
  std::wstring movie;
  int stops = 0;
  std::vector<std::wstring> calls;
} g_log;

class TestControl;

// The control's own window procedure, which (like a real control's) notices its window going.
LRESULT CALLBACK ControlWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The static initialiser registers the class on the first call only, since registering the same
// name again would fail. Later calls reuse the atom, which stands in for the class name in
// CreateWindowExW.
LPCWSTR ControlWindowClass() {
  static ATOM atom = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ControlWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TestControlWindow";
    return RegisterClassW(&wc);
  }();
  return MAKEINTATOM(atom);
}

// One object behind three interfaces with a single reference count. DoVerb makes its window,
// Invoke answers the dispatch calls, and Close or InPlaceDeactivate takes the window down. What
// happens is written to g_log, so the tests can still read it after the object is deleted.
class TestControl : public IOleObject, public IOleInPlaceObject, public IDispatch {
 public:
  // Called on WM_NCDESTROY, so a window destroyed from outside, for example along with its parent,
  // leaves no stale handle for InPlaceDeactivate to destroy.
  void OnWindowGone() { window_ = nullptr; }

  TestControl() { ++g_log.alive; }
  virtual ~TestControl() { --g_log.alive; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // Each of the three bases derives from IUnknown, so the cast has to name one of them.
    // IID_IUnknown must give the same pointer each time, because COM compares that pointer to
    // decide object identity.
    if (riid == IID_IUnknown || riid == IID_IOleObject) *ppv = static_cast<IOleObject*>(this);
    else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject) *ppv = static_cast<IOleInPlaceObject*>(this);
    else if (riid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
    else return *ppv = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is copied first because refs_ is no longer readable once the object has deleted
    // itself.
    ULONG refs = --refs_;
    if (!refs) delete this;
    return refs;
  }

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override {
    // The control holds one reference on its current site. It is given up only by a later call
    // here, with null or with another site.
    if (site_) site_->Release();
    site_ = site;
    if (site_) site_->AddRef();
    return S_OK;
  }
  STDMETHODIMP GetClientSite(IOleClientSite** site) override {
    *site = site_;
    // The caller receives a reference of its own to release. With no site set, the result is null
    // and still S_OK.
    if (site_) site_->AddRef();
    return S_OK;
  }
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override {
    g_log.closed = true;
    InPlaceDeactivate();
    return S_OK;
  }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
  STDMETHODIMP DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT rect) override {
    // In-place activation is the only verb handled, and it needs a site, since the site supplies
    // the parent window below.
    if (verb != OLEIVERB_INPLACEACTIVATE || !site) return E_NOTIMPL;
    IOleInPlaceSite* inPlaceSite = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite))))
      return E_FAIL;
    HWND siteWindow = nullptr;
    inPlaceSite->GetWindow(&siteWindow);
    inPlaceSite->OnInPlaceActivate();
    inPlaceSite->Release();
    // The site's own window is preferred as parent, with the parent argument as fallback.
    // WS_VISIBLE is left out, so the window starts hidden and showing it is up to the host. A rect
    // of (10, 20, 110, 90) gives a window 100 wide and 70 high at (10, 20).
    window_ = CreateWindowExW(0, ControlWindowClass(), L"control", WS_CHILD, rect->left, rect->top,
                              rect->right - rect->left, rect->bottom - rect->top,
                              siteWindow ? siteWindow : parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Set only after creation has returned, so messages sent during CreateWindowExW find no
    // pointer. ControlWindowProc therefore tests for null.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    g_log.window = window_;
    return window_ ? S_OK : E_FAIL;
  }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* clsid) override { return *clsid = CLSID_TestControl, S_OK; }
  STDMETHODIMP GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
  STDMETHODIMP SetExtent(DWORD, SIZEL*) override { return S_OK; }
  STDMETHODIMP GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
  STDMETHODIMP Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP Unadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
  STDMETHODIMP GetMiscStatus(DWORD, DWORD* status) override { return *status = 0, S_OK; }
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IOleInPlaceObject
  STDMETHODIMP GetWindow(HWND* window) override { return *window = window_, window_ ? S_OK : E_FAIL; }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP InPlaceDeactivate() override {
    // The test makes a repeated call harmless, as when Close follows a deactivation or the window
    // has already gone.
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
    return S_OK;
  }
  STDMETHODIMP UIDeactivate() override { return S_OK; }
  STDMETHODIMP SetObjectRects(LPCRECT, LPCRECT) override { return S_OK; }
  STDMETHODIMP ReactivateAndUndo() override { return E_NOTIMPL; }

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override { return *count = 0, S_OK; }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                      UINT*) override {
    // A property put must carry exactly one argument, named DISPID_PROPERTYPUT and already a BSTR.
    // This checks how the wrapper packs the call; a wrong type is also answered with
    // DISP_E_BADPARAMCOUNT.
    if (id == kMovie && flags == DISPATCH_PROPERTYPUT) {
      if (params->cArgs != 1 || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT ||
          params->rgvarg[0].vt != VT_BSTR)
        return DISP_E_BADPARAMCOUNT;
      g_log.movie = params->rgvarg[0].bstrVal;
      return S_OK;
    }
    if (id == kMovie && flags == DISPATCH_PROPERTYGET) {
      result->vt = VT_BSTR;
      // The string is a fresh allocation that passes to the caller, who has to free it.
      result->bstrVal = SysAllocString(g_log.movie.c_str());
      return S_OK;
    }
    if (id == kStop && flags == DISPATCH_METHOD && params->cArgs == 0) {
      ++g_log.stops;
      return S_OK;
    }
    // For the call (21, TRUE), rgvarg[1] holds 21 and rgvarg[0] holds VARIANT_TRUE, so "21,true"
    // is logged and 42 returned. VARIANT_TRUE is -1, so a TRUE passed on unconverted as 1 would be
    // logged as false.
    if (id == kPair && flags == DISPATCH_METHOD && params->cArgs == 2) {
      // The last argument comes first.
      g_log.calls.push_back(std::to_wstring(params->rgvarg[1].lVal) + L"," +
                            (params->rgvarg[0].boolVal == VARIANT_TRUE ? L"true" : L"false"));
      result->vt = VT_I4;
      result->lVal = params->rgvarg[1].lVal * 2;
      return S_OK;
    }
    // Reached by an unknown id, and also by a known id with other flags or another argument count.
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // Starts at one for whoever called new; CreateInstance gives that reference up.
  ULONG refs_ = 1;
  IOleClientSite* site_ = nullptr;
  HWND window_ = nullptr;
};

LRESULT CALLBACK ControlWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The last message a window receives, so the handle must not be used after it.
  if (message == WM_NCDESTROY) {
    if (auto* control = reinterpret_cast<TestControl*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA)))
      control->OnWindowGone();
  }
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

// The factory is a member of the fixture and is never deleted through COM, so AddRef and Release
// return fixed numbers and count nothing.
class TestFactory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_IClassFactory) return *ppv = nullptr, E_NOINTERFACE;
    *ppv = this;
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    TestControl* control = new TestControl;
    // On success the count goes from 1 to 2 here and back to 1 with the Release below, leaving the
    // caller the sole owner. If the interface is refused, that Release deletes the control.
    HRESULT hr = control->QueryInterface(riid, ppv);
    control->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

class OleControlHostTest : public testing::Test {
 protected:
  void SetUp() override {
    // OLE has to be initialised on this thread before a class object can be registered. The log is
    // replaced as a whole so that no test sees another's counts.
    ASSERT_TRUE(AfxOleInit());
    AfxEnableControlContainer();
    g_log = ControlLog();
    ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_TestControl, &factory_, CLSCTX_INPROC_SERVER,
                                          REGCLS_MULTIPLEUSE, &cookie_));
  }
  void TearDown() override {
    // The registration is withdrawn while COM is still running and before factory_ is destroyed
    // with the fixture.
    CoRevokeClassObject(cookie_);
    OleUninitialize();
  }

  TestFactory factory_;
  DWORD cookie_ = 0;
};

TEST_F(OleControlHostTest, AMissingControlFailsSoftly) {
  HostWindow host;
  CWnd player;
  EXPECT_FALSE(player.CreateControl(CLSID_Missing, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &host, 9));
  EXPECT_FALSE(player.CreateControl(L"No.Such.Control", L"", WS_CHILD, CRect(0, 0, 50, 50), &host, 9));
  EXPECT_EQ(nullptr, player.m_hWnd);
  EXPECT_EQ(nullptr, player.GetControlUnknown());
  static BYTE params[] = VTS_BSTR;
  // With no control behind the wrapper, the calls must simply return, and a property read must
  // leave the caller's variable as it was.
  player.InvokeHelper(kMovie, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, L"a.swf");
  player.InvokeHelper(kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  CString movie = L"unchanged";
  player.GetProperty(kMovie, VT_BSTR, &movie);
  EXPECT_EQ(CString(L"unchanged"), movie);
  EXPECT_FALSE(player.DestroyWindow());
}

TEST_F(OleControlHostTest, TheControlsWindowBelongsToTheWrapperAndAnswersByDispatchId) {
  HostWindow host;
  CWnd player;
  ASSERT_TRUE(player.CreateControl(CLSID_TestControl, L"影片", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 90),
                                   &host, 321));
  ASSERT_NE(nullptr, player.m_hWnd);
  EXPECT_EQ(g_log.window, player.m_hWnd);
  EXPECT_EQ(&player, CWnd::FromHandlePermanent(player.m_hWnd));
  EXPECT_EQ(&host, player.GetParent());
  EXPECT_EQ(321, player.GetDlgCtrlID());
  EXPECT_TRUE(player.IsWindowVisible());
  // GetWindowRect gives screen coordinates, so the rectangle is converted to the host's client
  // area before it is compared with the one requested.
  CRect placed;
  player.GetWindowRect(&placed);
  host.ScreenToClient(&placed);
  EXPECT_EQ(CRect(10, 20, 110, 90), placed);
  EXPECT_NE(nullptr, player.GetControlUnknown());

  static BYTE movieParams[] = VTS_BSTR;
  player.InvokeHelper(kMovie, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, movieParams, L"C:\\书\\封面.swf");
  EXPECT_EQ(L"C:\\书\\封面.swf", g_log.movie);
  player.SetProperty(kMovie, VT_BSTR, L"second.swf");
  CString movie;
  player.GetProperty(kMovie, VT_BSTR, &movie);
  EXPECT_EQ(CString(L"second.swf"), movie);

  player.InvokeHelper(kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  EXPECT_EQ(1, g_log.stops);

  // The VTS_ macros are string literals, so writing them side by side joins them into one list of
  // two parameter types. The variable arguments of InvokeHelper must match it in order and size,
  // hence 21L.
  static BYTE pairParams[] = VTS_I4 VTS_BOOL;
  LONG doubled = 0;
  player.InvokeHelper(kPair, DISPATCH_METHOD, VT_I4, &doubled, pairParams, 21L, TRUE);
  EXPECT_EQ((std::vector<std::wstring>{L"21,true"}), g_log.calls);
  EXPECT_EQ(42, doubled);

  // Unknown members change nothing.
  player.InvokeHelper(0x999, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);

  // Kept aside because m_hWnd is null once DestroyWindow returns.
  HWND window = player.m_hWnd;
  EXPECT_TRUE(player.DestroyWindow());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(nullptr, player.m_hWnd);
  EXPECT_TRUE(g_log.closed);
  EXPECT_EQ(0, g_log.alive);
}

// Covers both orders of teardown: first the host window goes while the wrapper lives on, then the
// wrapper goes while the host lives on.
TEST_F(OleControlHostTest, DestroyingTheParentClosesTheControl) {
  {
    HostWindow host;
    CWnd player;
    ASSERT_TRUE(player.CreateControl(CLSID_TestControl, nullptr, WS_CHILD, CRect(0, 0, 20, 20), &host, 1));
    EXPECT_FALSE(player.IsWindowVisible());
    host.DestroyWindow();
    EXPECT_EQ(nullptr, player.m_hWnd);
    EXPECT_TRUE(g_log.closed);
    EXPECT_EQ(0, g_log.alive);
    // The wrapper outlives its control here, and a call through it must reach nothing, so stops
    // stays 0.
    player.InvokeHelper(kStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    EXPECT_EQ(0, g_log.stops);
  }
  // A wrapper that goes away first takes the control with it.
  HostWindow host;
  {
    CWnd player;
    ASSERT_TRUE(player.CreateControl(CLSID_TestControl, nullptr, WS_CHILD, CRect(0, 0, 20, 20), &host, 1));
  }
  EXPECT_EQ(0, g_log.alive);
  // The host has no child window left, so the control's window went with the wrapper and not just
  // its object.
  EXPECT_EQ(nullptr, ::GetWindow(host.m_hWnd, GW_CHILD));
}

}  // namespace
