#include "ModalScript.h"

#include <gtest/gtest.h>

#include "platform/framework/FrameworkWindows.h"
#include "tests/HangBound.h"

namespace {

ModalScript* g_running = nullptr;
constexpr int kMessageTextId = 0xFFFF;  // the text of a system message box
constexpr int kIdleLimit = 300;         // ticks of 10 ms with nothing left to do

std::wstring TitleOf(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return text;
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// A system message box: not one of ours, a few children, its text in the item 0xFFFF.
bool IsMessageBox(HWND window) {
  if (CWnd::FromHandlePermanent(window) || !::GetDlgItem(window, kMessageTextId)) return false;
  int children = 0;
  ::EnumChildWindows(window, &CountChild, reinterpret_cast<LPARAM>(&children));
  return children <= 8;
}

// "*" stands for any system dialog but a message box.
bool Matches(HWND window, const std::wstring& title) {
  if (title == L"*") return CWnd::FromHandlePermanent(window) == nullptr && !IsMessageBox(window);
  return TitleOf(window) == title;
}

}  // namespace

std::wstring ItemText(HWND dialog, int id) {
  wchar_t text[512] = {};
  ::GetDlgItemTextW(dialog, id, text, 512);
  return text;
}

void ClickButton(HWND dialog, int id) {
  ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void SetCheckAndClick(HWND dialog, int id, bool checked) {
  const HWND button = ::GetDlgItem(dialog, id);
  const WPARAM state = checked ? BST_CHECKED : BST_UNCHECKED;
  if (static_cast<WPARAM>(::SendMessageW(button, BM_GETCHECK, 0, 0)) != state) ::SendMessageW(button, BM_CLICK, 0, 0);
  // A radio button is not cleared by a click: its state is set.
  ::SendMessageW(button, BM_SETCHECK, state, 0);
}

ModalScript& ModalScript::On(const std::wstring& title, Step step) {
  steps_.emplace_back(title, std::move(step));
  return *this;
}

INT_PTR ModalScript::Run(const std::function<INT_PTR()>& modal) {
  ModalScript* outer = g_running;
  g_running = this;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &ModalScript::Tick);
  const INT_PTR result = modal();
  ::KillTimer(nullptr, timer);
  g_running = outer;
  EXPECT_EQ(steps_.size(), next_) << "steps left undone";
  return result;
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (g_running) g_running->OnTick();
}

void ModalScript::OnTick() {
  const HWND active = ::GetActiveWindow();
  if (!active || !::IsWindowVisible(active)) return;  // a modal window is activated before it shows
  if (next_ < steps_.size() && Matches(active, steps_[next_].first)) {
    Step step = steps_[next_++].second;  // advanced first: a step may run a nested modal loop
    idleTicks_ = 0;
    step(active);
    return;
  }
  if (IsMessageBox(active)) {
    messages.push_back(TitleOf(::GetDlgItem(active, kMessageTextId)));
    ::PostMessageW(active, WM_COMMAND, IDOK, 0);
    idleTicks_ = 0;
    return;
  }
  if (next_ < steps_.size()) return;
  if (++idleTicks_ > kIdleLimit) {
    char title[512] = {};
    ::WideCharToMultiByte(CP_UTF8, 0, TitleOf(active).c_str(), -1, title, sizeof title, nullptr, nullptr);
    ADD_FAILURE() << "a window stayed open: " << title;
    ::PostMessageW(active, WM_COMMAND, IDCANCEL, 0);
    idleTicks_ = 0;
  }
}

void ChooseFileName(HWND dialog, const std::wstring& path) {
  HWND name = ::GetDlgItem(dialog, 0x47C);  // the explorer-style name combo, else the old edit
  if (!name) name = ::GetDlgItem(dialog, 0x480);
  ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

void WaitForLoader(CKwDirListCtrl& list) {
  const DWORD dwStart = ::GetTickCount();
  while (list.bLoaderRunning) {
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    if (dwSpent >= kHangMs) {
      ADD_FAILURE() << "waited " << kHangMs << " ms for the picker's thumbnail loader to end";
      return;
    }
    if (::MsgWaitForMultipleObjects(1, &list.hLoaderThread, FALSE, kHangMs - dwSpent,
                                    QS_SENDMESSAGE) == WAIT_OBJECT_0)
      return;
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}
