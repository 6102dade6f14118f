/*
 * Gives control tests a real parent window on the screen, a way to pump messages, and means to
 * read back what was painted. The host passes its own pointer to its window procedure, which
 * appends matching messages to the host's records in order of arrival; posted ones arrive once the
 * queue is pumped. The pixel helpers copy from the screen, so a window has to be visible and
 * painted before it is captured.
 */
#include "tests/controls/ControlTestSupport.h"

#include "controls/CKwLibraryStartup.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwMessages.h"
#include "tests/HangBound.h"
#include "tests/controls/Screenshot.h"
#include "platform/framework/Framework.h"

// The test program's start-up objects, as a program of the library has them (the authoring build
// reads the dictionary beside the program, which the statics' tests rely on).
NS_KwWinCtrl::CKwLibraryStartup g_libraryStartup;

namespace {

constexpr wchar_t kHostClass[] = L"KwControlTestHost";

bool Records(UINT message) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_NOTIFY:
    case WM_COMMAND:
      return true;
    default:
      // Covers 0x800 up to and including 0x8FF. A message accepted here is answered by the host
      // itself and does not reach DefWindowProcW.
      return message >= 0x800 && message < 0x900;
  }
}

}  // namespace

RecordingHost::RecordingHost(int width, int height, DWORD extraStyle) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = &RecordingHost::Proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kHostClass;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  // From the second host on, registration fails because the class already exists; the result is
  // ignored since the earlier registration still serves.
  RegisterClassW(&wc);
  m_hWnd = CreateWindowExW(WS_EX_TOPMOST, kHostClass, L"host",
                           WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | extraStyle, 0, 0, width,
                           height, nullptr, nullptr, wc.hInstance, this);
  SetForegroundWindow(m_hWnd);
  UpdateWindow(m_hWnd);
  PumpPending();
}

RecordingHost::~RecordingHost() {
  // A test may already have destroyed the window, so the handle is checked first.
  if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  PumpPending();
}

std::vector<HostRecord> RecordingHost::Of(UINT message) const {
  std::vector<HostRecord> found;
  for (const HostRecord& record : records)
    if (record.message == message) found.push_back(record);
  return found;
}

LRESULT CALLBACK RecordingHost::Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer given to CreateWindowExW is stored here. Messages that arrive earlier, such as
  // WM_GETMINMAXINFO, find a null host and get default handling.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* host = reinterpret_cast<RecordingHost*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  if (host && Records(message)) {
    host->records.push_back({message, wParam, lParam, GetTickCount()});
    if (host->onRecord) host->onRecord(host->records.back());
    // wParam points to the sender's CString, so the text is copied while the message is being
    // handled.
    if (message == NS_KwWinCtrl::WM_KWSKIN_ADDCTRLTIP && wParam)
      host->tipTexts.push_back(static_cast<LPCWSTR>(*reinterpret_cast<const CString*>(wParam)));
    if (message == NS_KwWinCtrl::WM_KWSKIN_GETVALUE) return host->value;
    return 0;
  }
  return DefWindowProcW(hWnd, message, wParam, lParam);
}

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to zero.
  while (GetTickCount() - start < ms) {
    PumpPending();
    // Sleeps until input arrives or 5 ms pass, so the loop neither spins nor misses its end by
    // much.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  PumpPending();
}

Capture::Capture(HWND hWnd) {
  RECT client = {};
  GetClientRect(hWnd, &client);
  m_width = client.right;
  m_height = client.bottom;
  HDC window = GetDC(hWnd);
  HDC memory = CreateCompatibleDC(window);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = m_width;
  // A negative height makes the bitmap top-down, so row 0 comes first in memory, as the index y *
  // width + x in At expects.
  info.bmiHeader.biHeight = -m_height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, m_width, m_height, window, 0, 0, SRCCOPY);
  // GDI may batch the copy; flushing completes it before the bits are read directly.
  GdiFlush();
  m_pixels.resize(static_cast<size_t>(m_width) * m_height);
  const DWORD* source = static_cast<const DWORD*>(bits);
  for (size_t i = 0; source && i < m_pixels.size(); ++i) {
    DWORD p = source[i];
    // The bitmap keeps red in the high byte and COLORREF keeps it in the low one: 0x00112233
    // becomes 0x00332211.
    m_pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  // The bitmap has to be deselected before it can be deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hWnd, window);
}

COLORREF Capture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return CLR_INVALID;
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

int PixelsPaintedOutside(HWND hWnd, const RECT& inside, COLORREF background) {
  RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const Capture shot(hWnd);
  int count = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const POINT p = {x, y};
      // PtInRect leaves out the right and bottom edges, so a pixel at x == inside.right counts as
      // outside.
      if (!PtInRect(&inside, p) && shot.At(x, y) != background) ++count;
    }
  return count;
}

bool SaveWindowScreenshot(HWND hWnd, const std::wstring& path, const wchar_t* name) {
  RECT area = {};
  GetWindowRect(hWnd, &area);
  // The sample copy is attempted only if saving to the path succeeded.
  return SaveScreenArea(area, path) && SaveSampleScreenshot(area, name);
}

CWnd* Wrap(HWND hWnd) { return CWnd::FromHandle(hWnd); }

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

COLORREF Colour(int slot) { return NS_KwWinCtrl::GetDefaultFace()->crColor[slot]; }

void PressShift(bool down) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit marks a key as down. SetKeyboardState changes the calling thread's table, which
  // GetKeyState reads, but not what GetAsyncKeyState reports.
  keys[VK_SHIFT] = down ? 0x80 : 0;
  SetKeyboardState(keys);
}

POINT ScreenPoint(HWND hWnd, int x, int y) {
  POINT point = {x, y};
  ClientToScreen(hWnd, &point);
  return point;
}

bool MoveCursorTo(HWND hWnd, int x, int y) {
  POINT target = ScreenPoint(hWnd, x, y);
  SetCursorPos(target.x, target.y);
  // The display takes the move in its own time, and moves reported late may still bring the old
  // place back for a while: wait until the new one holds.
  int steady = 0;
  // Asks for eight matching readings in a row, about 10 ms apart. One mismatch restarts the count
  // and sets the cursor again; after kHangMs the wait gives up and the result is false.
  for (DWORD start = GetTickCount(); GetTickCount() - start < kHangMs && steady < 8;) {
    PumpFor(10);
    POINT now = {};
    GetCursorPos(&now);
    if (now.x == target.x && now.y == target.y) {
      ++steady;
    } else {
      steady = 0;
      SetCursorPos(target.x, target.y);
    }
  }
  return steady >= 8;
}

std::wstring TextOf(HWND hWnd) {
  wchar_t text[512] = {};
  // Text beyond 511 characters is cut off to leave room for the terminator.
  GetWindowTextW(hWnd, text, 512);
  return text;
}

BEGIN_MESSAGE_MAP(FaceBackgroundDialog, CDialog)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL FaceBackgroundDialog::OnEraseBkgnd(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  pDC->FillSolidRect(&client, NS_KwWinCtrl::GetDefaultFace()->crColor[NS_KwWinCtrl::IDS_COLOR_DLG]);
  return TRUE;
}
