// The skin pass over a freshly initialised dialog's controls.
#pragma once
#include <windows.h>

class CWnd;

namespace NS_KwWinCtrl {

class CKwSysCtrlFace;

// Runs once inside a skinned dialog's OnInitDialog with the dialog's face. The library's control
// classes that take standard controls over are not part of it yet, so every control stays as
// the template made it.
void SkinDialogControls(CWnd* pDialog, CKwSysCtrlFace* pFace);

}  // namespace NS_KwWinCtrl
