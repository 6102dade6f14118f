// How a skinned control holds its face: the attached face when it has one, else the current face;
// and the one way a control moves from one face to another.
#pragma once
#include "controls/CKwSysCtrlFace.h"

class CWnd;

namespace NS_KwWinCtrl {

// The face itself, or the current face when it is NULL.
CKwSysCtrlFace* FaceOrCurrent(CKwSysCtrlFace* face);

// When `face` differs from `stored`: the window leaves the stored face's window list, joins the
// new face's (a NULL face is neither left nor joined) and `stored` becomes `face`. Returns the
// face stored before.
CKwSysCtrlFace* ChangeWindowFace(CWnd* window, CKwSysCtrlFace*& stored, CKwSysCtrlFace* face);

}  // namespace NS_KwWinCtrl
