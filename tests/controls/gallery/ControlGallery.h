// The control gallery: one dialog template with every kind of control the skin pass decides on,
// shown in a skinned dialog (GalleryDialog<CKwDialog>) or a plain one (GalleryDialog<CDialog>).
// Each keeps what its controls report and can answer the dialog value protocol.
#pragma once
#include <windows.h>

#include <vector>

#include "controls/CKwChildDialog.h"
#include "controls/KwMessages.h"
#include "platform/framework/Framework.h"
#include "tests/controls/gallery/ControlGalleryIds.h"

// One report of a control to the gallery. WM_COMMAND: id and notification code; WM_NOTIFY: idFrom
// and code, `value` the new value of an IP field; WM_HSCROLL / WM_VSCROLL: the control's id, the
// scroll code and the position.
struct GalleryRecord {
  UINT message;
  UINT id;
  int code;
  int value;
};

// The "KwButton" class the template names: a window of a library class name that no library
// object runs. Registered once per process.
void RegisterGalleryWindowClass();

// Combo items, texts and the icon, given before a pass: the combo boxes copy the items they find.
void FillGallery(CWnd* dialog);
// List items, ranges and positions, given after a pass through whichever object runs each control.
void ShowGalleryValues(CWnd* dialog);
// The child panel in the gallery's right-hand column.
BOOL PlaceGalleryPanel(CWnd* dialog, NS_KwWinCtrl::CKwChildDialog& panel);
// Draws an owner-drawn button that no object runs: a push frame and its text.
void DrawStandardOwnerDrawButton(const DRAWITEMSTRUCT& item);
// The record of one report of a control, FALSE for other messages.
BOOL RecordOf(UINT message, WPARAM wParam, LPARAM lParam, GalleryRecord& record);

template <class Base>
class GalleryDialog : public Base {
 public:
  GalleryDialog() : Base(IDD_CONTROL_GALLERY) {}
  ~GalleryDialog() override { this->DestroyWindow(); }

  BOOL OnInitDialog() override {
    FillGallery(this);
    PlaceGalleryPanel(this, panel);
    Base::OnInitDialog();
    ShowGalleryValues(this);
    return TRUE;
  }

  // The records of one message.
  std::vector<GalleryRecord> Of(UINT message) const {
    std::vector<GalleryRecord> found;
    for (const GalleryRecord& r : records)
      if (r.message == message) found.push_back(r);
    return found;
  }

  std::vector<GalleryRecord> records;
  // Answered to WM_KWSKIN_GETVALUE when set.
  BOOL answersValue = FALSE;
  DWORD value = 0;
  NS_KwWinCtrl::CKwChildDialog panel{IDD_GALLERY_PANEL};

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == NS_KwWinCtrl::WM_KWSKIN_GETVALUE && answersValue) return value;
    GalleryRecord record;
    if (RecordOf(message, wParam, lParam, record)) records.push_back(record);
    if (message == WM_DRAWITEM) {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlType == ODT_BUTTON && !CWnd::FromHandlePermanent(item->hwndItem)) {
        DrawStandardOwnerDrawButton(*item);
        return TRUE;
      }
    }
    return Base::WindowProc(message, wParam, lParam);
  }
};
