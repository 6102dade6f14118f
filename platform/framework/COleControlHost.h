// The container side of one ActiveX control placed in a framework window (CWnd::CreateControl):
// the control is created by its class id, activated in place as a child of the parent window,
// its window is given to the CWnd, and properties and methods are reached by dispatch id.
// Everything fails softly: a control that is not installed, not windowed or not scriptable gives
// FALSE from CreateControl and no-ops afterwards.
#pragma once
#include <windows.h>
#include <ole2.h>
#include <oleidl.h>

#include <cstdarg>

class CWnd;

// Parameter-type strings of InvokeHelper (one byte per argument, VARTYPE values).
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_NONE ""

// OLE start-up of a program that hosts controls; TRUE when OLE is usable on the calling thread.
BOOL AfxOleInit();
// Containment needs no set-up here; kept so start-up code reads as usual.
void AfxEnableControlContainer();

class COleControlHost : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  static BOOL CreateControl(CWnd* pWnd, REFCLSID clsid, LPCWSTR pszWindowName, DWORD dwStyle,
                            const RECT& rect, HWND hWndParent, UINT nID, BSTR bstrLicKey);

  // Closes the control and destroys its window.
  BOOL DestroyControl();
  // The window is gone: the control is closed and the host forgets the window object.
  void OnWindowDestroyed();
  // Drops the reference the window object holds.
  void ReleaseHost() { Release(); }

  void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                     const BYTE* pbParamInfo, va_list argList);
  void SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList);
  void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
  IUnknown* GetControlUnknown() const { return object_; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override;
  STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }
  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                LPRECT lprcPosRect, LPRECT lprcClipRect,
                                LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override;
  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  COleControlHost(CWnd* pWnd, IOleObject* object, HWND hWndParent, const RECT& rect);
  virtual ~COleControlHost();

  // Deactivates, closes and releases the control, once.
  void CloseObject();
  // Invoke with the arguments in call order; the result converted to vtRet into pvRet.
  void Invoke(DISPID dispID, WORD wFlags, VARTYPE vtRet, void* pvRet, VARIANT* args, UINT count) const;

  LONG refs_ = 1;
  CWnd* wnd_;
  IOleObject* object_;
  HWND hWndParent_;
  RECT rect_;
};
