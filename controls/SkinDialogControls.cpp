#include "controls/SkinDialogControls.h"

namespace NS_KwWinCtrl {

void SkinDialogControls(CWnd*, CKwSysCtrlFace*) {}

}  // namespace NS_KwWinCtrl
