/*
 * Picks the face a control paints with, and changes faces so that the stored pointer and the
 * window's place in the faces' window lists stay in step.
 */
#include "controls/KwFaceUse.h"

namespace NS_KwWinCtrl {

CKwSysCtrlFace* FaceOrCurrent(CKwSysCtrlFace* face) {
  return face ? face : GetDefaultFace();
}

CKwSysCtrlFace* ChangeWindowFace(CWnd* window, CKwSysCtrlFace*& stored, CKwSysCtrlFace* face) {
  CKwSysCtrlFace* previous = stored;
  if (face == previous) return previous;
  if (previous) DetachWindowFromFace(previous, window);
  if (face) AttachWindowToFace(face, window);
  stored = face;
  return previous;
}

}  // namespace NS_KwWinCtrl
