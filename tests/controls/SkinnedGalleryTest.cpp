// A dialog of native controls, each taken over by its skinned class the way the skin pass does
// it, filled with values and captured to skinned-controls.bmp in the build folder (and into the
// samples folder when one is set) for a person to look at.
#include <gtest/gtest.h>

#include "controls/CKwEdit.h"
#include "controls/CKwIPAddressCtrl.h"
#include "controls/CKwProgressCtrl.h"
#include "controls/CKwScrollBar.h"
#include "controls/CKwSliderCtrl.h"
#include "controls/CKwSpinButtonCtrl.h"
#include "controls/CKwStatic.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/SkinnedGalleryIds.h"

using namespace NS_KwWinCtrl;

namespace {

// The steps of the skin pass for one item of each kind.
void SkinStatic(CWnd* dialog, UINT id, BOOL groupBox, CKwSysCtrlFace* face) {
  CKwStatic* s = new CKwStatic;
  // Set before the takeover, so the object already knows its kind when SkinDlgItem and
  // SkinGroupBox work on it.
  s->m_bGroupBox = groupBox;
  // A failed assertion leaves only this helper. SkinAll carries on with the next control, and the
  // streamed id tells which one failed.
  ASSERT_TRUE(CKwStatic::SkinDlgItem(dialog, s, dialog->GetDlgItem(id))) << id;
  CKwStatic::SkinGroupBox(dialog, s);
  s->SetFace(face, TRUE);
}

// Each control is taken over first, then given its options, and gets its face after that. The
// objects come from new, because they have to outlive this function along with their windows.
void SkinAll(CWnd* dialog, CKwSysCtrlFace* face) {
  for (UINT id : {IDC_G_LABEL, IDC_G_BORDERED, IDC_G_ETCHED, IDC_G_FRAME, IDC_G_CENTERED, IDC_G_DISABLED_LABEL})
    SkinStatic(dialog, id, FALSE, face);
  SkinStatic(dialog, IDC_G_GROUP, TRUE, face);
  for (UINT id : {IDC_G_EDIT, IDC_G_MULTI, IDC_G_READONLY, IDC_G_SPIN_EDIT}) {
    CKwEdit* edit = new CKwEdit;
    ASSERT_TRUE(CKwEdit::SkinDlgItem(edit, id, dialog)) << id;
    edit->SetFace(face, TRUE);
    // Follows SetFace, so the text rectangle is worked out with the face already in place.
    edit->UpdateFormatRect();
  }
  for (UINT id : {IDC_G_HSCROLL, IDC_G_VSCROLL, IDC_G_DISABLED_SCROLL}) {
    CKwScrollBar* bar = new CKwScrollBar;
    ASSERT_TRUE(CKwScrollBar::SkinDlgItem(id, bar, dialog)) << id;
    bar->SetFace(face, TRUE);
  }
  CKwSliderCtrl* slider = new CKwSliderCtrl;
  ASSERT_TRUE(slider->SkinDlgItem(IDC_G_SLIDER, dialog));
  // Makes the object delete itself when its window is destroyed, so the test must not delete it.
  slider->m_bAutoDelete = TRUE;
  slider->m_pNotifyWnd = dialog;
  // The cursor belongs to the window class, not to this one window, so other windows of the same
  // class get the hand as well.
  SetClassLongPtrW(slider->GetSafeHwnd(), GCLP_HCURSOR,
                   reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, IDC_HAND)));
  slider->SetFace(face, TRUE);
  CKwProgressCtrl* progress = new CKwProgressCtrl;
  ASSERT_TRUE(progress->SkinDlgItem(IDC_G_PROGRESS, dialog));
  progress->AttachCurrentFace();
  progress->SetFace(face, TRUE);
  CKwIPAddressCtrl* ip = new CKwIPAddressCtrl;
  ASSERT_TRUE(ip->SkinDlgItem(IDC_G_IP, dialog));
  ip->m_bAutoDelete = TRUE;
  // Creates the child fields that the test later fills by their ids, so it has to come before any
  // address is set.
  ip->CreateFields();
  ip->m_pDialog = dialog;
  ip->SetFace(face, TRUE);
  CKwSpinButtonCtrl* spin = new CKwSpinButtonCtrl;
  ASSERT_TRUE(spin->SkinDlgItem(IDC_G_SPIN, dialog));
  spin->SetFace(face, TRUE);
}

template <class T>
bool OwnedBy(CWnd* dialog, UINT id) {
  // FromHandlePermanent returns null for a window without a lasting object, where FromHandle would
  // make up a temporary CWnd. A control that was not taken over therefore gives false.
  return dynamic_cast<T*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->GetSafeHwnd(), id))) != nullptr;
}

// By the Win32 rule the highest position is nMax - nPage + 1. A page of 20 allows up to 81, so
// position 30 fits.
void SetBar(CWnd* dialog, UINT id, int page, int pos) {
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  info.nMin = 0;
  info.nMax = 100;
  info.nPage = static_cast<UINT>(page);
  info.nPos = pos;
  SetScrollInfo(::GetDlgItem(dialog->GetSafeHwnd(), id), SB_CTL, &info, TRUE);
}

}  // namespace

TEST(SkinnedGallery, EveryNativeControlTakenOverInOneDialog) {
  InitSkinFaces();
  // The IP address control needs ICC_INTERNET_CLASSES. The classes have to be registered before
  // the dialog is created, or creating its controls fails.
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES};
  InitCommonControlsEx(&icc);
  CKwSysCtrlFace* face = GetDefaultFace();
  FaceBackgroundDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_SKINNED_GALLERY, nullptr));
  // These two texts are set while the controls are still native, so the picture also shows whether
  // text survives the takeover. The other texts are set afterwards.
  dialog.SetDlgItemText(IDC_G_EDIT, L"示例文本 Sample");
  dialog.SetDlgItemText(IDC_G_READONLY, L"只读文本 read-only");
  SkinAll(&dialog, face);

  EXPECT_TRUE(OwnedBy<CKwStatic>(&dialog, IDC_G_LABEL));
  EXPECT_TRUE(OwnedBy<CKwStatic>(&dialog, IDC_G_GROUP));
  EXPECT_TRUE(OwnedBy<CKwEdit>(&dialog, IDC_G_MULTI));
  EXPECT_TRUE(OwnedBy<CKwScrollBar>(&dialog, IDC_G_VSCROLL));
  EXPECT_TRUE(OwnedBy<CKwSliderCtrl>(&dialog, IDC_G_SLIDER));
  EXPECT_TRUE(OwnedBy<CKwProgressCtrl>(&dialog, IDC_G_PROGRESS));
  EXPECT_TRUE(OwnedBy<CKwSpinButtonCtrl>(&dialog, IDC_G_SPIN));
  EXPECT_TRUE(OwnedBy<CKwIPAddressCtrl>(&dialog, IDC_G_IP));

  std::wstring lines;
  for (int i = 1; i <= 12; ++i) lines += L"第 " + std::to_wstring(i) + L" 行 a line of the multi-line edit\r\n";
  dialog.SetDlgItemText(IDC_G_MULTI, lines.c_str());
  SetBar(&dialog, IDC_G_HSCROLL, 20, 30);
  SetBar(&dialog, IDC_G_VSCROLL, 10, 60);
  SetBar(&dialog, IDC_G_DISABLED_SCROLL, 0, 0);
  // The cast relies on the takeover: GetDlgItem returns the skinned object attached to the handle,
  // as OwnedBy checked above.
  auto* slider = static_cast<CKwSliderCtrl*>(dialog.GetDlgItem(IDC_G_SLIDER));
  slider->SetRange(0, 100);
  slider->SetPos(40);
  auto* progress = static_cast<CKwProgressCtrl*>(dialog.GetDlgItem(IDC_G_PROGRESS));
  progress->SetPos(6);
  progress->SetCaption(L"60%");
  HWND spin = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_G_SPIN);
  // The low word is the upper limit and the high word the lower one, so this range is 0 to 99.
  SendMessageW(spin, UDM_SETRANGE, 0, MAKELPARAM(99, 0));
  SendMessageW(spin, UDM_SETPOS, 0, MAKELPARAM(42, 0));
  dialog.SetDlgItemText(IDC_G_SPIN_EDIT, L"42");
  const wchar_t* address[4] = {L"192", L"168", L"1", L"20"};
  HWND ip = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_G_IP);
  // The fields are children of the address control, not of the dialog, and have consecutive ids.
  for (int i = 0; i < 4; ++i) SetDlgItemTextW(ip, KW_IP_FIRST_FIELD_ID + i, address[i]);

  dialog.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  // RDW_UPDATENOW paints the dialog and its children before the call returns. The pumping after it
  // handles whatever was posted meanwhile.
  dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpFor(200);

  // The skinned parts show the face's colours where the native ones would not.
  CRect bar;
  ::GetWindowRect(::GetDlgItem(dialog.GetSafeHwnd(), IDC_G_DISABLED_SCROLL), &bar);
  // The capture is read in client coordinates, while GetWindowRect gives screen ones.
  dialog.ScreenToClient(&bar);
  Capture shot(dialog.GetSafeHwnd());
  EXPECT_EQ(face->crColor[IDS_COLOR_SCROLLBAR_POINT], shot.At(bar.left, bar.top + 2));
  // The middle of the disabled bar has to show plain track, with no arrow or thumb there.
  EXPECT_EQ(face->crColor[IDS_COLOR_SCROLLBAR], shot.At(bar.left + bar.Width() / 2, bar.top + bar.Height() / 2));
  EXPECT_TRUE(SaveWindowScreenshot(dialog.GetSafeHwnd(), GALLERY_PATH, L"skinned-controls.bmp"));
  dialog.DestroyWindow();
}
