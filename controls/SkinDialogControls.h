// The skin pass over a freshly initialised dialog's controls.
#pragma once
#include <windows.h>

class CWnd;

namespace NS_KwWinCtrl {

class CKwSysCtrlFace;

// Runs once inside a skinned dialog's OnInitDialog with the dialog's face; the controls keep the
// look their template gives them.
void SkinDialogControls(CWnd* pDialog, CKwSysCtrlFace* pFace);

}  // namespace NS_KwWinCtrl
