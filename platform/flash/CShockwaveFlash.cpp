/*
 * Keeps a movie's state in two places: the path is the window's own text, and a flag tells whether
 * it plays. The window must therefore exist before a path is set, or the path is not kept.
 */
#include "platform/flash/CShockwaveFlash.h"

namespace {

constexpr wchar_t kPlayerClass[] = L"KwShockwaveFlash";

LRESULT CALLBACK PlayerWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Reports the background as erased, so nothing is filled.
      return 1;
    case WM_PAINT: {
      // The empty pair validates the update region; without it the system would keep sending
      // WM_PAINT.
      PAINTSTRUCT ps;
      ::BeginPaint(hWnd, &ps);
      ::EndPaint(hWnd, &ps);
      return 0;
    }
    default:
      return ::DefWindowProcW(hWnd, message, wParam, lParam);
  }
}

void RegisterPlayerClass() {
  WNDCLASSW wc = {};
  // The class is registered by the first control created; later ones find it and return here.
  if (::GetClassInfoW(AfxGetInstanceHandle(), kPlayerClass, &wc)) return;
  wc.lpfnWndProc = PlayerWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
  wc.lpszClassName = kPlayerClass;
  ::RegisterClassW(&wc);
}

}  // namespace

IMPLEMENT_DYNAMIC(CShockwaveFlash, CWnd)

CLSID CShockwaveFlash::GetClsid() {
  return {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
}

BOOL CShockwaveFlash::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                             CWnd* pParentWnd, UINT nID, CCreateContext*) {
  RegisterPlayerClass();
  if (!CreateEx(0, kPlayerClass, lpszWindowName ? lpszWindowName : L"", dwStyle | WS_CHILD, rect,
                pParentWnd, nID))
    return FALSE;
  // The window covers its rectangle for the layout but owns no pixel of it.
  ::SetWindowRgn(m_hWnd, ::CreateRectRgn(0, 0, 0, 0), FALSE);
  return TRUE;
}

void CShockwaveFlash::SetMovie(LPCWSTR lpszPath) {
  const CString strPath = lpszPath ? lpszPath : L"";
  if (m_hWnd) ::SetWindowTextW(m_hWnd, strPath);
  m_bPlaying = !strPath.IsEmpty();
}

CString CShockwaveFlash::GetMovie() const {
  CString strPath;
  if (m_hWnd) GetWindowText(strPath);
  return strPath;
}

// The window text stays, so GetMovie still returns the path after a stop.
void CShockwaveFlash::Stop() { m_bPlaying = FALSE; }
