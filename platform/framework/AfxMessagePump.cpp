#include "platform/framework/AfxMessagePump.h"

#include "platform/framework/CWinApp.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/CWndThreadState.h"

CWnd* AfxGetMainWnd() {
  CWinThread* thread = AfxGetThread();
  if (CWnd* own = thread ? thread->GetMainWnd() : nullptr) return own;
  // A worker (or a thread the framework did not start) has no main window of its own: it shares
  // the application's.
  CWinApp* app = AfxGetApp();
  return app ? app->m_pMainWnd : nullptr;
}

BOOL AfxPumpMessage() {
  MSG& msg = CWndThreadState::Current().msgCur;
  if (CWinThread* thread = AfxGetThread()) {
    BOOL more = thread->PumpMessage();
    msg = thread->m_msgCur;
    return more;
  }
  BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
  if (got == 0 || got == -1) {
    if (got == -1) msg.wParam = static_cast<WPARAM>(-1);
    return FALSE;
  }
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return TRUE;
}

BOOL AfxPreTranslateMessage(MSG* pMsg) {
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(pMsg);
  return AfxInternalPreTranslateMessage(pMsg);
}

BOOL AfxInternalPreTranslateMessage(MSG* pMsg) {
  CWnd* pMainWnd = AfxGetMainWnd();
  HWND hWndMain = pMainWnd->GetSafeHwnd();
  if (CWnd::WalkPreTranslateTree(hWndMain, pMsg)) return TRUE;
  // A modeless window outside the main window still lets the main window see its input.
  if (hWndMain && pMsg->hwnd && ::GetAncestor(pMsg->hwnd, GA_ROOTOWNER) != hWndMain &&
      CWnd::FromHandlePermanent(hWndMain) == pMainWnd)
    return pMainWnd->PreTranslateMessage(pMsg);
  return FALSE;
}

BOOL AfxIsIdleMessage(const MSG* pMsg) {
  return pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_NCMOUSEMOVE &&
         pMsg->message != WM_TIMER && pMsg->message != 0x0118 /* caret blink */;
}
