#include "platform/framework/AfxRegisterWndClass.h"

#include <mutex>
#include <set>
#include <string>

#include "platform/framework/AfxModule.h"

LPCWSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  static std::mutex* lock = new std::mutex;
  static std::set<std::wstring>* names = new std::set<std::wstring>;

  wchar_t name[96];
  wsprintfW(name, L"Afx:%p:%x:%p:%p:%p", static_cast<void*>(AfxGetInstanceHandle()), nClassStyle,
            static_cast<void*>(hCursor), static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));

  std::lock_guard<std::mutex> guard(*lock);
  // Registered again when a user has unregistered the class since the last call.
  WNDCLASSW wc = {};
  if (!::GetClassInfoW(AfxGetInstanceHandle(), name, &wc)) {
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = name;
    // A class that cannot be registered leaves CreateWindowEx to fail for its name.
    ::RegisterClassW(&wc);
  }
  return names->insert(name).first->c_str();
}
