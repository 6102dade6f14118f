#include "platform/framework/CDialog.h"

#include "platform/framework/AfxMessagePump.h"
#include "platform/framework/AfxModule.h"
#include "platform/framework/CModalFocus.h"
#include "platform/framework/CWinThread.h"
#include "platform/framework/SafeOwner.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, &CDialog::OnOK)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

namespace {

// The dialog procedure the system calls from DefDlgProc. The framework handles the dialog's
// messages in front of it, so it asks for the default behaviour of everything.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// Keeps the owner disabled and the window alive only as long as the modal run, and leaves the
// owner active with its focus as it was.
class ModalScope {
 public:
  ModalScope(CDialog* dialog, HWND hWndOwner) : dialog_(dialog), hWndOwner_(hWndOwner) {
    if (hWndOwner_ && hWndOwner_ != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner_)) {
      ::EnableWindow(hWndOwner_, FALSE);
      ownerDisabled_ = true;
    }
  }
  ~ModalScope() {
    // The owner comes back before the dialog goes, as the system's own dialogs do: an active
    // window that hides or goes while its owner is disabled makes the system activate another
    // window of its choice.
    if (ownerDisabled_) ::EnableWindow(hWndOwner_, TRUE);
    HWND hWnd = dialog_->m_hWnd;
    if (hWnd) {
      const bool bWasActive = ::GetActiveWindow() == hWnd;
      ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
      if (hWndOwner_ && bWasActive) ::SetActiveWindow(hWndOwner_);
    }
    dialog_->DestroyWindow();
  }

 private:
  // Taken before the owner is disabled, which takes the focus from it.
  CModalFocus focus_;
  CDialog* dialog_;
  HWND hWndOwner_;
  bool ownerDisabled_ = false;
};

}  // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  m_nIDHelp = nIDTemplate;
  return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  return CreateFromTemplate(parent->GetSafeHwnd());
}

BOOL CDialog::CreateFromTemplate(HWND hWndOwner) {
  if (m_hWnd || !m_lpszTemplateName) return FALSE;
  HINSTANCE instance = AfxGetResourceHandle();
  HRSRC resource = ::FindResourceW(instance, m_lpszTemplateName, MAKEINTRESOURCEW(5) /* RT_DIALOG */);
  HGLOBAL loaded = resource ? ::LoadResource(instance, resource) : nullptr;
  auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(loaded ? ::LockResource(loaded) : nullptr);
  if (!dialogTemplate) return FALSE;
  AfxHookWindowCreate(this);
  const DLGPROC dialogProc = &AfxDlgProc;
  HWND hWnd = ::CreateDialogIndirectParamW(instance, dialogTemplate, hWndOwner, dialogProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  return hWnd != nullptr;
}

INT_PTR CDialog::DoModal() {
  // The owner: the given parent, else the main window unless that is this dialog itself.
  HWND preferred = m_pParentWnd->GetSafeHwnd();
  if (!preferred) {
    CWnd* main = AfxGetMainWnd();
    if (main != this) preferred = main->GetSafeHwnd();
  }
  HWND hWndOwner = preferred ? AfxGetSafeOwner(preferred) : nullptr;

  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  {
    ModalScope modal(this, hWndOwner);
    // EndDialog inside OnInitDialog ends the run before the loop starts.
    if (CreateFromTemplate(hWndOwner) && (m_nFlags & WF_CONTINUEMODAL))
      RunModalLoop(MLF_SHOWONIDLE | ((GetStyle() & DS_NOIDLEMSG) ? MLF_NOIDLEMSG : 0));
  }
  m_nFlags &= ~WF_CONTINUEMODAL;
  return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  CRect before;
  GetWindowRect(&before);
  BOOL result = OnInitDialog();
  // A top-level dialog that did not place itself appears centred on its owner.
  CRect after;
  GetWindowRect(&after);
  if (m_hWnd && !(GetStyle() & (WS_CHILD | WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE)) && before == after)
    CenterWindow();
  return result;
}

BOOL CDialog::OnInitDialog() {
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  // A multi-line edit takes Escape for itself inside IsDialogMessage; in a dialog Escape still
  // means Cancel.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
      (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE) && ::IsChild(m_hWnd, pMsg->hwnd)) {
    wchar_t className[8] = {};
    ::GetClassNameW(pMsg->hwnd, className, 8);
    HWND hWndCancel = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (lstrcmpiW(className, L"Edit") == 0 && (!hWndCancel || ::IsWindowEnabled(hWndCancel))) {
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    }
  }
  return PreTranslateInput(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Only commands (menu items, buttons), not notifications or system commands.
  if (nCode != CN_COMMAND || nID >= 0xF000) return FALSE;
  CWinThread* thread = AfxGetThread();
  return thread ? thread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}
