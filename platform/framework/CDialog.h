// Dialog boxes from dialog templates: modal (DoModal runs the framework's modal loop, so every
// framework window in it gets PreTranslateMessage) or modeless (Create).
#pragma once
#include "platform/framework/CDataExchange.h"
#include "platform/framework/CWnd.h"

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  CDialog() = default;
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

  // Modeless: the dialog from its template (in AfxGetResourceHandle()) as a window of the
  // parent (the main window when NULL).
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  // Modal: the owner (the parent's top-level window, else the main window) is disabled while
  // the dialog runs, and afterwards active again with the focus where it was. Returns the
  // EndDialog result, -1 when the dialog could not be made.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Commands the dialog does not handle go on to the thread's (application's) map.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(CWnd* pWndCtrl) {
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1);
  }
  void SetDefID(UINT nID) { SendMessage(DM_SETDEFID, nID, 0); }
  DWORD GetDefID() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0)); }
  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

  LPCWSTR m_lpszTemplateName = nullptr;
  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  // IDOK: UpdateData(TRUE), then EndDialog(IDOK) when every field was accepted.
  virtual void OnOK();
  // IDCANCEL (also the close box, and Escape): EndDialog(IDCANCEL).
  virtual void OnCancel();

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateFromTemplate(HWND hWndOwner);
};
