#include "tests/e2e/SettingsDialogDriver.h"

#include <commctrl.h>

#include <algorithm>

namespace {

constexpr int kSettingsButton = 1021;

LRESULT Send(HWND wnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  DWORD_PTR result = 0;
  ProgramDriver::SendAndWait(wnd, message, wParam, lParam, &result);
  return static_cast<LRESULT>(result);
}

LPARAM Point(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

}  // namespace

SettingsDialogDriver::SettingsDialogDriver(const ProgramDriver& reader) : reader_(reader) {
  if (reader_.Click(kSettingsButton)) dialog_ = reader_.WaitForDialog(L"系统设置");
  // Read only once the dialog handles messages, its initialisation over.
  if (dialog_) Send(dialog_, WM_NULL);
}

bool SettingsDialogDriver::IsChecked(int id) const { return Send(Item(id), BM_GETCHECK) != 0; }

bool SettingsDialogDriver::IsEnabled(int id) const { return ::IsWindowEnabled(Item(id)) != FALSE; }

int SettingsDialogDriver::Position(int slider) const {
  return static_cast<int>(Send(Item(slider), TBM_GETPOS));
}

std::wstring SettingsDialogDriver::Text(int id) const { return ProgramDriver::TextOf(Item(id)); }

bool SettingsDialogDriver::SetChecked(int id, bool checked) const {
  for (int click = 0; click < 2 && IsChecked(id) != checked; ++click) {
    if (!reader_.Click(id, dialog_)) return false;
    ProgramDriver::WaitUntil(
        "the check box to take its state", [&] { return IsChecked(id) == checked; });
  }
  return IsChecked(id) == checked;
}

bool SettingsDialogDriver::DragTo(int slider, int position) const {
  HWND track = Item(slider);
  if (!track || !::IsWindowEnabled(track)) return false;
  RECT rc;
  ::GetClientRect(track, &rc);
  const int lowest = static_cast<int>(Send(track, TBM_GETRANGEMIN));
  const int highest = std::max(lowest + 1, static_cast<int>(Send(track, TBM_GETRANGEMAX)));
  const int y = rc.bottom / 2;
  // The thumb stands about at its share of the track: the press lands on or beside it.
  int x = rc.right * (Position(slider) - lowest) / (highest - lowest);
  Send(track, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  // A pixel at a time toward the position, one move per polling step: the trackbar takes no
  // more than one move in 40 ms and lets the others pass unseen.
  const bool reached = ProgramDriver::WaitUntil(
      "the slider to reach its position",
      [&] {
        const int now = Position(slider);
        if (now == position || x < -1 || x > rc.right + 1) return true;
        x += now < position ? 1 : -1;
        Send(track, WM_MOUSEMOVE, MK_LBUTTON, Point(x, y));
        return false;
      });
  Send(track, WM_LBUTTONUP, 0, Point(x, y));
  return reached && Position(slider) == position;
}

bool SettingsDialogDriver::Close(int button) const {
  return reader_.Click(button, dialog_) &&
         ProgramDriver::WaitUntil(
             "the settings dialog to close", [&] { return !::IsWindow(dialog_); });
}
