// The e-book's settings dialog "系统设置", opened from the toolbar and worked as a user works it:
// check boxes clicked, trackbar thumbs dragged with the mouse, OK or Cancel pressed. Reads what
// the dialog shows: check states, thumb positions, labels, which controls are enabled.
#pragma once
#include <windows.h>

#include <string>

#include "tests/e2e/ProgramDriver.h"

class SettingsDialogDriver {
 public:
  // Ids of the dialog's controls.
  static constexpr int kFlipCheck = 1001;
  static constexpr int kFlipSlider = 1002;
  static constexpr int kGroup = 1003;
  static constexpr int kFlipLabel = 1004;
  static constexpr int kLineCheck = 1005;
  static constexpr int kLineSlider = 1006;
  static constexpr int kLineLabel = 1007;

  // Clicks the toolbar's settings button of the e-book and waits for the dialog.
  explicit SettingsDialogDriver(const ProgramDriver& reader);

  // Null when the dialog did not come.
  HWND Window() const { return dialog_; }
  bool IsChecked(int id) const;
  bool IsEnabled(int id) const;
  int Position(int slider) const;
  std::wstring Text(int id) const;

  // Clicks the check box, as often as it takes to show the state; false when it cannot.
  bool SetChecked(int id, bool checked) const;
  // Presses the mouse on the thumb, drags it until the trackbar stands at `position` and lets go;
  // false when the position was not reached.
  bool DragTo(int slider, int position) const;
  // Presses OK (IDOK) or Cancel (IDCANCEL) and waits until the dialog has closed.
  bool Close(int button) const;

 private:
  HWND Item(int id) const { return ::GetDlgItem(dialog_, id); }

  const ProgramDriver& reader_;
  HWND dialog_ = nullptr;
};
