/*
 * Hosts one ActiveX control for a CWnd. CreateControl makes the object, gives it this host as its
 * site, activates it in place and subclasses its window. Calls then run from SetPropertyV or
 * InvokeHelperV through ReadArgument, which turns variable arguments into VARIANTs, to Invoke and
 * at last StoreResult; GetProperty goes straight to Invoke. The host is reference counted, and
 * CloseObject ends the control's part: it clears object_, after which Invoke does nothing.
 */
#include "platform/framework/COleControlHost.h"

#include <olectl.h>

#include <vector>

#include "platform/framework/CString.h"
#include "platform/framework/CWnd.h"

// RPC_E_CHANGED_MODE means COM already runs on this thread under the other threading model, which
// is accepted here. S_FALSE, the answer to a repeated call, passes SUCCEEDED.
BOOL AfxOleInit() {
  HRESULT hr = ::OleInitialize(nullptr);
  return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
}

void AfxEnableControlContainer() {}

namespace {

// A licence key needs IClassFactory2, because CoCreateInstance has no parameter for one. The
// caller owns the reference returned; null means that creation failed.
IOleObject* CreateOleObject(REFCLSID clsid, BSTR bstrLicKey) {
  IOleObject* object = nullptr;
  if (!bstrLicKey) {
    ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IOleObject,
                       reinterpret_cast<void**>(&object));
    return object;
  }
  IClassFactory2* factory = nullptr;
  if (FAILED(::CoGetClassObject(clsid, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, nullptr,
                                IID_IClassFactory2, reinterpret_cast<void**>(&factory))))
    return nullptr;
  factory->CreateInstanceLic(nullptr, nullptr, IID_IOleObject, bstrLicKey,
                             reinterpret_cast<void**>(&object));
  factory->Release();
  return object;
}

// One argument of a dispatch call, read from the caller's variable arguments.
bool ReadArgument(VARTYPE type, va_list& args, VARIANT& out) {
  ::VariantInit(&out);
  out.vt = type;
  switch (type) {
    case VT_I2:
      // Variable arguments are promoted, so a short or a BYTE arrives as an int and a float as a
      // double; reading them at their own size would misread the list.
      out.iVal = static_cast<SHORT>(va_arg(args, int));
      return true;
    case VT_I4:
      out.lVal = va_arg(args, LONG);
      return true;
    case VT_R4:
      out.fltVal = static_cast<FLOAT>(va_arg(args, double));
      return true;
    case VT_R8:
      out.dblVal = va_arg(args, double);
      return true;
    case VT_BSTR: {
      LPCOLESTR text = va_arg(args, LPCOLESTR);
      // The VARIANT owns this new string until InvokeHelperV clears it. Null text is sent as an
      // empty string.
      out.bstrVal = ::SysAllocString(text ? text : L"");
      return true;
    }
    case VT_DISPATCH:
      out.pdispVal = va_arg(args, IDispatch*);
      // Balances the Release that VariantClear makes in InvokeHelperV; the caller keeps its own
      // reference.
      if (out.pdispVal) out.pdispVal->AddRef();
      return true;
    case VT_BOOL:
      // VARIANT_TRUE is -1, so a BOOL of 1 must be translated and not just copied.
      out.boolVal = va_arg(args, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
      return true;
    case VT_VARIANT: {
      const VARIANT* value = va_arg(args, const VARIANT*);
      // VariantCopy clears its target first, so the type must be a valid empty one by then. A null
      // pointer leaves the argument VT_EMPTY.
      out.vt = VT_EMPTY;
      if (value) ::VariantCopy(&out, const_cast<VARIANT*>(value));
      return true;
    }
    case VT_UNKNOWN:
      out.punkVal = va_arg(args, IUnknown*);
      if (out.punkVal) out.punkVal->AddRef();
      return true;
    case VT_UI1:
      out.bVal = static_cast<BYTE>(va_arg(args, int));
      return true;
    default:
      out.vt = VT_EMPTY;
      return false;
  }
}

// The type behind pvRet must match vtRet: a four-byte BOOL for VT_BOOL, a CString for VT_BSTR, an
// initialised VARIANT for VT_VARIANT, since VariantCopy clears it before writing.
void StoreResult(VARIANT& result, VARTYPE vtRet, void* pvRet) {
  if (!pvRet || vtRet == VT_EMPTY) return;
  if (vtRet == VT_VARIANT) {
    ::VariantCopy(static_cast<VARIANT*>(pvRet), &result);
    return;
  }
  // Converts in place, so a control that answers VT_I2 7 to a VT_I4 request still stores a LONG 7.
  // When no conversion exists, pvRet keeps its old value.
  if (FAILED(::VariantChangeType(&result, &result, 0, vtRet))) return;
  switch (vtRet) {
    case VT_I2: *static_cast<short*>(pvRet) = result.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = result.lVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = result.fltVal; break;
    case VT_R8: *static_cast<double*>(pvRet) = result.dblVal; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = result.boolVal != VARIANT_FALSE; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = result.bVal; break;
    case VT_BSTR: *static_cast<CString*>(pvRet) = result.bstrVal ? result.bstrVal : L""; break;
    case VT_DISPATCH:
      *static_cast<IDispatch**>(pvRet) = result.pdispVal;
      // The caller gets a reference of its own to release, because Invoke clears result straight
      // afterwards.
      if (result.pdispVal) result.pdispVal->AddRef();
      break;
    case VT_UNKNOWN:
      *static_cast<IUnknown**>(pvRet) = result.punkVal;
      if (result.punkVal) result.punkVal->AddRef();
      break;
    default: break;
  }
}

}  // namespace

// Takes over the caller's reference to object without an AddRef; CloseObject releases it.
COleControlHost::COleControlHost(CWnd* pWnd, IOleObject* object, HWND hWndParent, const RECT& rect)
    : wnd_(pWnd), object_(object), hWndParent_(hWndParent), rect_(rect) {}

COleControlHost::~COleControlHost() { CloseObject(); }

BOOL COleControlHost::CreateControl(CWnd* pWnd, REFCLSID clsid, LPCWSTR pszWindowName, DWORD dwStyle,
                                    const RECT& rect, HWND hWndParent, UINT nID, BSTR bstrLicKey) {
  IOleObject* object = CreateOleObject(clsid, bstrLicKey);
  if (!object) return FALSE;
  COleControlHost* host = new COleControlHost(pWnd, object, hWndParent, rect);
  // The site is set before InitNew and DoVerb so that the control can reach its host while it
  // initialises and activates.
  object->SetClientSite(host);
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
    // No saved state is loaded, so the control is told to start from its defaults.
    persist->InitNew();
    persist->Release();
  }
  RECT position = rect;
  HWND hWndControl = nullptr;
  if (SUCCEEDED(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, host, 0, hWndParent, &position))) {
    IOleInPlaceObject* inPlace = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
      inPlace->GetWindow(&hWndControl);
      inPlace->Release();
    }
  }
  // Windowless controls are not hosted: the caller needs a window to place and destroy.
  if (!hWndControl || !pWnd->SubclassWindow(hWndControl)) {
    // Closing first makes the control let go of its site; the Release that follows then drops the
    // reference the host was constructed with.
    host->CloseObject();
    host->Release();
    return FALSE;
  }
  // The window object takes over the host's first reference and drops it through ReleaseHost.
  pWnd->m_pCtrlSite = host;
  ::SetWindowLongPtrW(hWndControl, GWLP_ID, static_cast<LONG_PTR>(nID));
  if (pszWindowName) ::SetWindowTextW(hWndControl, pszWindowName);
  ::SetWindowPos(hWndControl, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(hWndControl, (dwStyle & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
  if (dwStyle & WS_DISABLED) ::EnableWindow(hWndControl, FALSE);
  return TRUE;
}

BOOL COleControlHost::DestroyControl() {
  // The window's destruction drops the window object's reference; this call keeps the host.
  AddRef();
  // Read before CloseObject, because closing may destroy the window, and OnWindowDestroyed sets
  // wnd_ to null.
  HWND hWnd = wnd_ ? wnd_->m_hWnd : nullptr;
  CloseObject();
  // A window that went away during the close counts as destroyed, hence TRUE.
  BOOL destroyed = (hWnd && ::IsWindow(hWnd)) ? ::DestroyWindow(hWnd) : TRUE;
  Release();
  return destroyed;
}

// When DestroyControl has already closed the object, CloseObject returns at its null test and only
// wnd_ is left to clear.
void COleControlHost::OnWindowDestroyed() {
  CloseObject();
  wnd_ = nullptr;
}

void COleControlHost::CloseObject() {
  IOleObject* object = object_;
  if (!object) return;
  // Cleared before any call out: closing can destroy the window and come back here through
  // OnWindowDestroyed, which must not release the object twice.
  object_ = nullptr;
  IOleInPlaceObject* inPlace = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    inPlace->InPlaceDeactivate();
    inPlace->Release();
  }
  object->Close(OLECLOSE_NOSAVE);
  // Host and control hold references to each other; taking the site away breaks that cycle, so the
  // host's count can reach zero.
  object->SetClientSite(nullptr);
  object->Release();
}

void COleControlHost::Invoke(DISPID dispID, WORD wFlags, VARTYPE vtRet, void* pvRet, VARIANT* args,
                             UINT count) const {
  IDispatch* dispatch = nullptr;
  if (!object_ ||
      FAILED(object_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
    return;
  // IDispatch takes the arguments last to first.
  std::vector<VARIANT> reversed(args, args + count);
  // The copies are bitwise and own nothing; the caller still clears args. With three arguments
  // only 0 and 2 change places, and the middle one stays.
  for (UINT i = 0; i < count / 2; ++i) std::swap(reversed[i], reversed[count - 1 - i]);
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params = {count ? reversed.data() : nullptr, nullptr, count, 0};
  // A property put must name its new value DISPID_PROPERTYPUT. The single name applies to the
  // first array element, which after the reversal is the last argument in call order.
  if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  ::VariantInit(&result);
  // Zeroed so that the string pointers are null when the control reports no exception;
  // SysFreeString ignores null.
  EXCEPINFO exception = {};
  UINT badArgument = 0;
  HRESULT hr = dispatch->Invoke(dispID, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params,
                                vtRet == VT_EMPTY ? nullptr : &result, &exception, &badArgument);
  dispatch->Release();
  ::SysFreeString(exception.bstrSource);
  ::SysFreeString(exception.bstrDescription);
  ::SysFreeString(exception.bstrHelpFile);
  // A failed call leaves pvRet as the caller set it.
  if (SUCCEEDED(hr)) StoreResult(result, vtRet, pvRet);
  ::VariantClear(&result);
}

void COleControlHost::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                    const BYTE* pbParamInfo, va_list argList) {
  std::vector<VARIANT> args;
  bool readable = true;
  // A zero byte ends the list, so null and VTS_NONE both mean no arguments. VTS_I4 VTS_BSTR reads
  // a LONG, then a string.
  for (const BYTE* type = pbParamInfo; type && *type; ++type) {
    VARIANT value;
    // argList goes by reference, so each read continues where the previous one stopped.
    readable = ReadArgument(*type, argList, value);
    if (!readable) break;
    args.push_back(value);
  }
  // An argument type the host cannot read leaves the call unmade rather than half-built.
  if (readable) Invoke(dwDispID, wFlags, vtRet, pvRet, args.data(), static_cast<UINT>(args.size()));
  for (VARIANT& value : args) ::VariantClear(&value);
}

void COleControlHost::SetPropertyV(DISPID dwDispID, VARTYPE vtProp, va_list argList) {
  BYTE types[] = {static_cast<BYTE>(vtProp), 0};
  // Object properties are set by reference, other types by value.
  WORD flags = (vtProp == VT_DISPATCH || vtProp == VT_UNKNOWN) ? DISPATCH_PROPERTYPUTREF
                                                                : DISPATCH_PROPERTYPUT;
  InvokeHelperV(dwDispID, flags, VT_EMPTY, nullptr, types, argList);
}

void COleControlHost::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const {
  Invoke(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, nullptr, 0);
}

// IUnknown is inherited three times, and COM identity needs one fixed pointer for it, so it goes
// out through IOleClientSite. IOleWindow, inherited twice, goes out through the site.
STDMETHODIMP COleControlHost::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
    *ppv = static_cast<IOleClientSite*>(this);
  } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
    *ppv = static_cast<IOleInPlaceSite*>(this);
  } else if (riid == IID_IOleInPlaceUIWindow || riid == IID_IOleInPlaceFrame) {
    *ppv = static_cast<IOleInPlaceFrame*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) COleControlHost::AddRef() { return static_cast<ULONG>(::InterlockedIncrement(&refs_)); }

STDMETHODIMP_(ULONG) COleControlHost::Release() {
  // The count is kept in a local because refs_ no longer exists once the host has deleted itself.
  LONG refs = ::InterlockedDecrement(&refs_);
  if (refs == 0) delete this;
  return static_cast<ULONG>(refs);
}

STDMETHODIMP COleControlHost::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
  if (ppmk) *ppmk = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP COleControlHost::GetContainer(IOleContainer** ppContainer) {
  if (ppContainer) *ppContainer = nullptr;
  return E_NOINTERFACE;
}

// One body serves both the site and the frame interface, so the control sees the parent window as
// either.
STDMETHODIMP COleControlHost::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = hWndParent_;
  return S_OK;
}

STDMETHODIMP COleControlHost::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) {
  if (ppFrame) {
    *ppFrame = this;
    // The control receives a counted frame pointer and must release it.
    AddRef();
  }
  // A null document window tells the control that frame and document window are the same.
  if (ppDoc) *ppDoc = nullptr;
  if (lprcPosRect) *lprcPosRect = rect_;
  if (lprcClipRect) *lprcClipRect = rect_;
  if (lpFrameInfo) {
    lpFrameInfo->fMDIApp = FALSE;
    lpFrameInfo->hwndFrame = ::GetAncestor(hWndParent_, GA_ROOT);
    lpFrameInfo->haccel = nullptr;
    lpFrameInfo->cAccelEntries = 0;
  }
  return S_OK;
}

// Grants whatever rectangle the control asks for. The new place takes effect through
// SetObjectRects, with the clip equal to the position, so nothing is cut off.
STDMETHODIMP COleControlHost::OnPosRectChange(LPCRECT lprcPosRect) {
  if (!lprcPosRect) return E_INVALIDARG;
  rect_ = *lprcPosRect;
  IOleInPlaceObject* inPlace = nullptr;
  if (object_ &&
      SUCCEEDED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)))) {
    inPlace->SetObjectRects(&rect_, &rect_);
    inPlace->Release();
  }
  return S_OK;
}
