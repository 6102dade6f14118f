#include "platform/framework/CWndThreadState.h"

CWndThreadState& CWndThreadState::Current() {
  // Never destroyed: window messages can still arrive while static objects are torn down.
  static thread_local CWndThreadState* state = new CWndThreadState;
  return *state;
}
