// Helpers of the skinned-control tests: a top-level window that records what its children tell
// it, message pumping, and pixels read back from the screen.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/FrameworkWindows.h"

// One message a RecordingHost received.
struct HostRecord {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // GetTickCount when it arrived
};

// A visible, topmost top-level window that keeps the notifications its children send or post
// (scroll messages, WM_NOTIFY, WM_COMMAND and the library's own messages from 0x800 on) and
// answers WM_KWSKIN_GETVALUE with `value`.
class RecordingHost {
 public:
  RecordingHost(int width = 420, int height = 300, DWORD extraStyle = 0);
  ~RecordingHost();
  RecordingHost(const RecordingHost&) = delete;
  RecordingHost& operator=(const RecordingHost&) = delete;

  HWND hwnd() const { return m_hWnd; }
  std::vector<HostRecord> records;
  // The texts that came with WM_KWSKIN_ADDCTRLTIP (wParam: the control's CString).
  std::vector<std::wstring> tipTexts;
  // The records of one message.
  std::vector<HostRecord> Of(UINT message) const;
  DWORD value = 0;
  // Runs for every record as it arrives (a dialog's handler, as it were).
  std::function<void(const HostRecord&)> onRecord;

 private:
  static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_hWnd = nullptr;
};

// Dispatches what waits in the queue; PumpFor keeps doing so for about `ms` milliseconds.
void PumpPending();
void PumpFor(DWORD ms);

// The pixels of a window's client area as the screen shows them.
class Capture {
 public:
  explicit Capture(HWND hWnd);
  COLORREF At(int x, int y) const;
  int width() const { return m_width; }
  int height() const { return m_height; }

 private:
  int m_width = 0;
  int m_height = 0;
  std::vector<COLORREF> m_pixels;
};

// Pixels of the window's client area outside `inside` (client coordinates) in another colour than
// `background` after the window and its children painted themselves anew: what a child painted
// beyond its own rectangle.
int PixelsPaintedOutside(HWND hWnd, const RECT& inside, COLORREF background);

// What the screen shows of the window, saved to `path` and, as `name`, into the samples folder
// when one is set.
bool SaveWindowScreenshot(HWND hWnd, const std::wstring& path, const wchar_t* name);

// The framework's window object of a handle.
CWnd* Wrap(HWND hWnd);
// The position of a mouse message.
LPARAM At(int x, int y);
// A colour of the default face.
COLORREF Colour(int slot);
// Shift held down or let go, as the thread's key state shows it.
void PressShift(bool down);

// Screen coordinates of a client point of the window.
POINT ScreenPoint(HWND hWnd, int x, int y);
// The window's text, asked with WM_GETTEXT.
std::wstring TextOf(HWND hWnd);
// Puts the cursor on a client point of the window and waits until the system reports it there.
bool MoveCursorTo(HWND hWnd, int x, int y);

// A dialog whose background is the current face's dialog colour, as a skinned dialog paints it.
class FaceBackgroundDialog : public CDialog {
 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()
};
