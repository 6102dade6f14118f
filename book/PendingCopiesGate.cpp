#include "book/PendingCopiesGate.h"

#include "platform/framework/AfxThread.h"

namespace {

// A manual-reset event, open from the start: a program that writes no copies later never waits.
HANDLE Gate() {
  static const HANDLE hGate = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  return hGate;
}

}  // namespace

void ClosePendingCopiesGate() {
  if (Gate()) ResetEvent(Gate());
}

void OpenPendingCopiesGate() {
  if (Gate()) SetEvent(Gate());
}

bool WaitForPendingCopies(DWORD dwTimeout) {
  return !Gate() || AfxWaitForThreadPainting(Gate(), dwTimeout) == WAIT_OBJECT_0;
}
