/*
 * Drives another process's windows through Win32 messages and real input, and reports what went
 * wrong when it does not follow. StartAndFind sets main_, the default target of the other methods,
 * so it must succeed before they are used. Commands, clicks and characters are posted and return
 * before they are handled; Settle, called twice, is the barrier that lets a later check see their
 * effect. Windows are found by enumerating the process's visible top-level windows and then their
 * descendants by id or text. Keyboard and mouse input goes through SendInput, which reaches
 * whatever is in front, so PressKeys checks the target with KeysGoTo first.
 */
#include "tests/e2e/ProgramDriver.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "tests/PendingPaint.h"
#include "tests/SamplesDir.h"
#include "tests/e2e/ProgramThreads.h"
#include "tests/e2e/ScreenImage.h"
#include "tests/e2e/SteadyReading.h"

namespace {

struct ChildSearch {
  int id;
  HWND found;
};

// Returning FALSE ends the enumeration, so the first window with the id wins; with no match
// `found` keeps the null it was given.
BOOL CALLBACK MatchChild(HWND wnd, LPARAM lp) {
  auto* s = reinterpret_cast<ChildSearch*>(lp);
  if (::GetDlgCtrlID(wnd) != s->id) return TRUE;
  s->found = wnd;
  return FALSE;
}

struct TextSearch {
  const wchar_t* text;
  bool found;
};

// The whole text must be equal, not just contain the wanted one. The buffer holds 511 characters
// and the terminator, so a longer text is compared cut off.
BOOL CALLBACK MatchText(HWND wnd, LPARAM lp) {
  auto* s = reinterpret_cast<TextSearch*>(lp);
  wchar_t text[512] = L"";
  ::GetWindowTextW(wnd, text, 512);
  if (lstrcmpW(text, s->text) != 0) return TRUE;
  s->found = true;
  return FALSE;
}

BOOL CALLBACK CollectWindow(HWND wnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
  return TRUE;
}

}  // namespace

ProgramDriver::ProgramDriver(const std::wstring& exeName, const std::wstring& folder)
    : program_(exeName, folder) {}

// False when the process does not start, when no window is found in time or when the window found
// does not answer.
bool ProgramDriver::StartAndFind(const std::function<HWND(DWORD processId)>& find) {
  if (!program_.Start()) return false;
  // The wait's own result is dropped because main_ carries it: each poll assigns what `find`
  // returned, so it is still null after a timeout.
  WaitUntil("the program's main window",
            [&] { return (main_ = find(program_.ProcessId())) != nullptr; });
  return main_ && Settle();
}

// EnumWindows goes through the top-level windows of all processes from the top of the z-order
// down, and filtering keeps that order. IsWindowVisible looks at the visible style, so a window
// wholly covered by another still counts.
std::vector<HWND> ProgramDriver::ShownWindows(DWORD processId) {
  std::vector<HWND> all, shown;
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  for (HWND wnd : all) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(wnd, &pid);
    if (pid == processId && ::IsWindowVisible(wnd)) shown.push_back(wnd);
  }
  return shown;
}

std::vector<std::wstring> ProgramDriver::OtherWindows() const {
  std::vector<std::wstring> others;
  for (HWND wnd : ShownWindows(program_.ProcessId())) {
    if (wnd == main_) continue;
    wchar_t cls[64] = L"", title[256] = L"";
    ::GetClassNameW(wnd, cls, 64);
    ::GetWindowTextW(wnd, title, 256);
    others.push_back(std::wstring(cls) + L": " + title);
  }
  return others;
}

// The property is tested before the title, so with a null title the topmost window carrying the
// property is returned, and with both null simply the topmost one.
HWND ProgramDriver::TopWindow(DWORD processId, const wchar_t* title, const wchar_t* property) {
  for (HWND wnd : ShownWindows(processId)) {
    if (property && !::GetPropW(wnd, property)) continue;
    if (!title) return wnd;
    wchar_t text[256] = L"";
    ::GetWindowTextW(wnd, text, 256);
    if (lstrcmpW(text, title) == 0) return wnd;
  }
  return nullptr;
}

int ProgramDriver::PressedPageButton() const {
  int pressed = -1;
  // A button of another group of ten is hidden and may keep its state.
  for (int k = 0; k < 10; ++k) {
    HWND button = Child(kFirstPageButton + k);
    // The first pressed button turns -1 into its index and any further one gives -2, which then
    // stays: with buttons 2 and 5 pressed the value goes -1, 2, -2.
    if (::IsWindowVisible(button) && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
      pressed = pressed == -1 ? k : -2;
  }
  return pressed;
}

// Walks from `lower` towards the top, starting at the window just before it, so a window is not
// above itself.
bool ProgramDriver::IsAbove(HWND upper, HWND lower) {
  for (HWND w = ::GetWindow(lower, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV))
    if (w == upper) return true;
  return false;
}

void ProgramDriver::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
  ::PostMessageW(main_, message, wParam, lParam);
}

::testing::AssertionResult ProgramDriver::Settle() const {
  // Nearly every answer comes within the first wait: only a send still unanswered then notes what
  // the program's threads have used, for the report of one that never comes. A thread answers sent
  // messages in order, so the answer to the second send means the first was handled too.
  constexpr DWORD kFirstWaitMs = 1000;
  static_assert(kFirstWaitMs < kHangMs, "the first wait is part of the hang bound");
  const DWORD bound = HangBound::Left(kHangMs);
  DWORD_PTR result = 0;
  if (bound && ::SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, kFirstWaitMs, &result))
    return ::testing::AssertionSuccess();
  // A bound of 0 means nothing was sent above, and the failure is returned without waiting.
  if (!bound) return ::testing::AssertionFailure() << HangBound::RanOut("the program to answer", bound);
  // Taken before the second wait, so that Describe, called after it, can tell what the threads did
  // during that wait.
  const ProgramThreads threads(program_.ProcessId(), ::GetWindowThreadProcessId(main_, nullptr));
  if (::SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, bound - kFirstWaitMs, &result))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << HangBound::RanOut("the program to answer", bound) << "; shown:"
                                       << ShownTitles() << "; the time used is counted from " << kFirstWaitMs
                                       << " ms into the wait; " << threads.Describe();
}

bool ProgramDriver::WaitUntilPainted(HWND top) const {
  // The second answer comes after the messages posted before the first.
  const HWND window = top ? top : main_;
  // The order matters: a message still queued could invalidate the window again after a look that
  // found nothing left to paint.
  return Settle() && Settle() &&
         WaitUntil("the window to be painted", [window] { return !HasUnpainted(window); });
}

std::wstring ProgramDriver::Title() const { return TextOf(main_); }

// The system carries the WM_GETTEXT buffer across processes. Text beyond 511 characters is cut,
// and a window that gives no answer yields an empty string, since the buffer starts empty.
std::wstring ProgramDriver::TextOf(HWND wnd) {
  wchar_t text[512] = L"";
  SendAndWait(wnd, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

bool ProgramDriver::SendAndWait(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* result) {
  const DWORD bound = HangBound::Left(kHangMs);
  DWORD_PTR answer = 0;
  if (bound && ::SendMessageTimeoutW(wnd, message, wParam, lParam, SMTO_NORMAL, bound, result ? result : &answer))
    return true;
  // A window that is gone answers nothing at once: no hang.
  if (::IsWindow(wnd)) HangBound::RanOut("an answer to message " + std::to_string(message), bound);
  return false;
}

// The search goes through all levels of descendants, so a control inside a nested panel is found
// too; where an id occurs twice, pass the nearer `parent`.
HWND ProgramDriver::Child(int id, HWND parent) const {
  ChildSearch s{id, nullptr};
  ::EnumChildWindows(parent ? parent : main_, MatchChild, reinterpret_cast<LPARAM>(&s));
  return s.found;
}

// BM_CLICK is posted because a sent one would not return while a modal dialog opened by the click
// is up. True means only that the button was found, not that the click was handled.
bool ProgramDriver::Click(int id, HWND parent) const {
  HWND button = Child(id, parent);
  if (!button) return false;
  ::PostMessageW(button, BM_CLICK, 0, 0);
  return true;
}

// The characters go straight into the control's queue as WM_CHAR with a repeat count of 1, so
// neither the foreground nor the focus matters, but no key-down or key-up messages arise.
bool ProgramDriver::Type(int id, const std::wstring& text, HWND parent) const {
  HWND target = Child(id, parent);
  if (!target) return false;
  for (wchar_t ch : text) ::PostMessageW(target, WM_CHAR, ch, 1);
  return true;
}

::testing::AssertionResult ProgramDriver::PressKeys(std::initializer_list<std::pair<WORD, bool>> keys, HWND front,
                                                   HWND focus) const {
  ::testing::AssertionResult ready = Settle();
  // The first answer may overtake messages posted earlier; the second comes after them.
  if (ready) ready = Settle();
  // KeysGoTo takes the focus first and the front window second, the reverse of this method's
  // parameters. Both are HWNDs, so the compiler would not notice a swap.
  if (ready) ready = KeysGoTo(focus, front);
  if (!ready) return ready << "; no key given";
  std::vector<INPUT> inputs;
  for (const auto& key : keys) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = key.first;
    in.ki.dwFlags = key.second ? 0 : KEYEVENTF_KEYUP;
    inputs.push_back(in);
  }
  // All events go in one call, so no other input gets in between a modifier and its key. A return
  // value below the count means that some were not inserted.
  if (::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the keys were not given: error " << ::GetLastError();
}

void ProgramDriver::ClickScreen(POINT at) {
  // Static, so the last click is remembered across all drivers in the test process, just as the
  // system's double-click detection does not care which driver clicked. The start value lies far
  // off the usual screen, so the first click does not wait.
  static POINT last = {-1000, -1000};
  static DWORD lastTime = 0;
  // Unsigned subtraction stays right when the tick count wraps round to 0.
  const DWORD since = ::GetTickCount() - lastTime;
  // Only a click near the last one in both directions and within the double-click time waits. With
  // a time of 500 ms and 200 ms gone, it sleeps 500 - 200 + 50 = 350 ms.
  if (std::abs(at.x - last.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) &&
      std::abs(at.y - last.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) && since <= ::GetDoubleClickTime())
    ::Sleep(::GetDoubleClickTime() - since + 50);
  INPUT in[3] = {};
  // Absolute positions are in 65536ths of the screen; the extra one keeps the point from rounding
  // down to the pixel before.
  for (INPUT& i : in) {
    i.type = INPUT_MOUSE;
    // On a screen 1920 wide, x = 100 gives 6553600 / 1920 = 3413, which maps back to 99.99 and so
    // to pixel 99; 3414 maps back to 100.02 and so to pixel 100.
    i.mi.dx = at.x * 65536 / ::GetSystemMetrics(SM_CXSCREEN) + 1;
    i.mi.dy = at.y * 65536 / ::GetSystemMetrics(SM_CYSCREEN) + 1;
  }
  // Each event carries the point: a button event without one is taken where the pointer is, and
  // the display may still report the pointer where the last click left it.
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_ABSOLUTE;
  in[2].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_ABSOLUTE;
  ::SendInput(3, in, sizeof(INPUT));
  last = at;
  lastTime = ::GetTickCount();
}

::testing::AssertionResult ProgramDriver::KeysGoTo(HWND focus, HWND front) const {
  const HWND window = front ? front : main_;
  GUITHREADINFO info = {};
  // GetGUIThreadInfo fails unless the size is set. The structure is zeroed, so after a failure the
  // active window is null and the check below does not pass.
  info.cbSize = sizeof info;
  ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info);
  const HWND foreground = ::GetForegroundWindow();
  // A null `focus` accepts `window` itself or any descendant, but not a thread without a focus: a
  // null hwndFocus matches neither.
  const bool bFocused = focus ? info.hwndFocus == focus
                              : info.hwndFocus == window || ::IsChild(window, info.hwndFocus);
  if (foreground == window && info.hwndActive == window && bFocused) return ::testing::AssertionSuccess();
  wchar_t focused[64] = L"", title[64] = L"";
  ::GetClassNameW(info.hwndFocus, focused, 64);
  ::GetWindowTextW(foreground, title, 64);
  return ::testing::AssertionFailure()
         << "main " << main_ << ", expected in front " << window << " with the focus " << focus
         << "; foreground " << foreground << " (" << ::testing::PrintToString(std::wstring(title))
         << "), active " << info.hwndActive << ", focus " << info.hwndFocus << " ("
         << ::testing::PrintToString(std::wstring(focused)) << " " << ::GetDlgCtrlID(info.hwndFocus) << ")";
}

::testing::AssertionResult ProgramDriver::BringToFront(HWND focus, HWND front) const {
  const HWND window = front ? front : main_;
  ::testing::AssertionResult settled = Settle();
  // Assigns the second answer to `settled`, so the failure returned is that of whichever Settle
  // failed.
  if (!settled || !(settled = Settle())) return settled;
  const auto held = WaitUntil("the keys to stay with the window in front", [&] {
    if (!KeysGoTo(focus, front)) {
      // The foreground is asked for only when another window has it; if just the focus is still
      // missing, the poll waits. The call's result is not relied on: the next poll looks again.
      if (::GetForegroundWindow() != window) ::SetForegroundWindow(window);
      return false;
    }
    // What the program does on the activation, and an activation of its own still queued, are
    // done before the second answer comes.
    return Settle() && Settle() && KeysGoTo(focus, front);
  });
  if (held) return held;
  // KeysGoTo is asked once more so that the message tells where the keys would go at the end of
  // the wait.
  return ::testing::AssertionFailure() << held.message() << "; " << KeysGoTo(focus, front).message();
}

HWND ProgramDriver::WaitForDialog(const wchar_t* title, DWORD timeoutMs) const {
  HWND found = nullptr;
  WaitUntil(
      "a top-level window with the title",
      [&] { return (found = TopWindow(program_.ProcessId(), title, nullptr)) != nullptr; },
      timeoutMs);
  return found;
}

// The path is sent, so it is in the field before the posted OK is handled. True means that the
// dialog's window is gone; a dialog that stays open, for instance because it refuses the path,
// gives false after the wait.
bool ProgramDriver::AnswerFileDialog(const wchar_t* title, const std::wstring& path) const {
  HWND dialog = WaitForDialog(title);
  if (!dialog) return false;
  // The name field: the explorer-style dialog's combo box (its edit takes the text), else the
  // old-style edit.
  HWND name = ::GetDlgItem(dialog, 0x47C);
  if (!name) name = ::GetDlgItem(dialog, 0x480);
  if (!name) return false;
  ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
  return WaitUntil(
      "the answered file dialog to close", [&] { return !::IsWindow(dialog); });
}

bool ProgramDriver::CancelFileDialog(const wchar_t* title) const {
  HWND dialog = WaitForDialog(title);
  if (!dialog) return false;
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
  return WaitUntil(
      "the cancelled file dialog to close", [&] { return !::IsWindow(dialog); });
}

// Matches any visible top-level window that has a descendant with exactly this text, whatever its
// class or title.
HWND ProgramDriver::WaitForMessageBox(const wchar_t* text, DWORD timeoutMs) const {
  HWND box = nullptr;
  WaitUntil(
      "a message box with the text",
      [&] {
        for (HWND wnd : ShownWindows(program_.ProcessId())) {
          TextSearch s{text, false};
          ::EnumChildWindows(wnd, MatchText, reinterpret_cast<LPARAM>(&s));
          // The loop does not stop at a match, so of several matching windows the last, lowest in
          // the z-order, is taken.
          if (s.found) box = wnd;
        }
        return box != nullptr;
      },
      timeoutMs);
  return box;
}

// `timeoutMs` bounds only the wait for the box to appear; its closing is awaited with WaitUntil's
// default time.
bool ProgramDriver::AnswerMessageBox(const wchar_t* text, int button, DWORD timeoutMs) const {
  const HWND box = WaitForMessageBox(text, timeoutMs);
  if (!box) return false;
  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(box, button)));
  return WaitUntil(
      "the answered message box to close", [&] { return !::IsWindow(box); });
}

// The control is looked up once and must already exist: a missing one gives false at once.
bool ProgramDriver::WaitForEmptyText(int id, DWORD timeoutMs) const {
  HWND status = Child(id);
  return status &&
         WaitUntil(
             "the window text to be empty", [&] { return TextOf(status).empty(); }, timeoutMs);
}

std::string ProgramDriver::ShownTitles() const {
  std::wstring shown;
  for (HWND wnd : ShownWindows(program_.ProcessId())) shown += L" \"" + TextOf(wnd) + L"\"";
  // A UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 for its two units), so
  // 5 units fit in 15 bytes. The length is passed explicitly, so no terminator is written and the
  // resize trims to the bytes used.
  std::string titles(shown.size() * 3, '\0');
  titles.resize(::WideCharToMultiByte(CP_UTF8, 0, shown.c_str(), static_cast<int>(shown.size()),
                                      &titles[0], static_cast<int>(titles.size()), nullptr, nullptr));
  return titles.empty() ? " nothing" : titles;
}

::testing::AssertionResult ProgramDriver::Reference(const RECT& rc, ScreenImage& shot, std::initializer_list<HWND> painted,
                                                   const std::function<bool()>& holds, const RECT& ignored) const {
  std::ostringstream why;  // what kept the last look from a reference
  const auto seen = [&] {
    // Cleared at each look, so the failure gives the reason of the latest one and not a pile of
    // earlier ones.
    why.str("");
    // The comma operator writes the reason and then makes the lambda return false. `holds` is
    // asked only after both answers, when the posted messages have been handled.
    if (!Settle() || !Settle() || (holds && !holds())) return why << "the state did not hold", false;
    for (HWND window : painted)
      if (HasUnpainted(window ? window : main_)) return why << "window " << window << " had yet to paint", false;
    return true;
  };
  const auto same = [&](const ScreenImage& a, const ScreenImage& b) {
    const int differing = a.Differing(b, ignored);
    why << "the last two readings differed in " << differing << " pixels" << (b.Width() ? "" : ": " + b.Trouble());
    return differing == 0;
  };
  auto result = SteadyReading("two readings of the screen alike in the state they are to show", seen,
                              [&] { return ScreenImage::Of(rc); }, same, shot);
  return result ? result : result << " (" << why.str() << ")";
}

::testing::AssertionResult ProgramDriver::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
  if (program_.WaitForExit(timeoutMs, exitCode)) return ::testing::AssertionSuccess();
  DWORD_PTR result = 0;
  // Asked only after the exit wait has failed, with 5 seconds of its own, to tell a program that
  // is busy or hung from one that is idle but was never told to end.
  const bool answers = ::SendMessageTimeoutW(main_, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
  const std::string titles = ShownTitles();
  if (!SamplesDir().empty())
    ScreenImage::Capture(RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
                         SamplesDir() + L"e2e-still-running.png");
  return ::testing::AssertionFailure() << "the program still runs after " << timeoutMs << " ms; its main window "
                                       << (::IsWindow(main_) ? (answers ? "answers" : "does not answer") : "is gone")
                                       << "; shown:" << titles;
}

// True without a samples folder means only that the window got painted. The picture is read from
// the screen, so a window lying over this one shows in it; the name L"start" gives
// "e2e-start.png".
bool ProgramDriver::Screenshot(const wchar_t* name, HWND wnd) const {
  // Waited for with or without the samples folder, so both runs go through the same steps.
  if (!WaitUntilPainted(wnd)) return false;
  const std::wstring samples = SamplesDir();
  if (samples.empty()) return true;
  RECT rc;
  ::GetWindowRect(wnd ? wnd : main_, &rc);
  return ScreenImage::Capture(rc, samples + L"e2e-" + name + L".png");
}
