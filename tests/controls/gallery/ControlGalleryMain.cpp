// The control gallery as a program of its own, for a person to look at: the plain gallery as
// Windows draws it, and beside it the skinned gallery; closing the skinned one ends the program.
#include <windows.h>

#include <commctrl.h>

#include "controls/CKwDialog.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/controls/gallery/ControlGallery.h"

namespace {

class GalleryApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    NS_KwWinCtrl::InitSkinFaces();
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
    ::InitCommonControlsEx(&icc);
    RegisterGalleryWindowClass();
    GalleryDialog<CDialog> plain;
    if (plain.Create(IDD_CONTROL_GALLERY)) {
      plain.SetWindowText(L"控件一览 (Windows)");
      CRect window;
      plain.GetWindowRect(&window);
      plain.SetWindowPos(nullptr, 20, 40 + window.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    GalleryDialog<NS_KwWinCtrl::CKwDialog> skinned;
    skinned.DoModal();
    return FALSE;
  }
};

GalleryApp theApp;

}  // namespace
