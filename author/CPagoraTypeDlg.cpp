/*
 * Runs the choice of a book type as a set of buttons of which one is pressed. Each click handler
 * passes its index to SelectType, which presses that button and releases the others; OnOK then
 * reads the pressed index into nBookType and ends the dialog.
 */
#include "author/CPagoraTypeDlg.h"

#include "resources/author/resource.h"

BEGIN_MESSAGE_MAP(CPagoraTypeDlg, NS_KwWinCtrl::CKwDialog)
  ON_BN_CLICKED(IDC_TYPE_NORMAL, &CPagoraTypeDlg::OnTypeNormal)
  ON_BN_CLICKED(IDC_TYPE_ALBUM, &CPagoraTypeDlg::OnTypeAlbum)
  ON_BN_CLICKED(IDC_TYPE_COMIC, &CPagoraTypeDlg::OnTypeComic)
  ON_BN_CLICKED(IDC_TYPE_FLASH, &CPagoraTypeDlg::OnTypeFlashCollection)
  ON_BN_CLICKED(IDC_TYPE_MUSICBOX, &CPagoraTypeDlg::OnTypeMusicBox)
END_MESSAGE_MAP()

CRect TypePanelRect(const CRect& rcClient) {
  CRect rc = rcClient;
  rc.DeflateRect(10, 10);
  // A client area of 400 by 300 first shrinks to (10, 10, 390, 290), then the bottom rises to 270.
  rc.bottom -= 20;
  return rc;
}

CPagoraTypeDlg::CPagoraTypeDlg(CWnd* pParent) : CKwDialog(IDD_PAGORA_TYPE) {
  m_pParentWnd = pParent;
  hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
}

void CPagoraTypeDlg::DoDataExchange(CDataExchange* pDX) {
  CKwDialog::DoDataExchange(pDX);
  // The five control ids must be consecutive from IDC_TYPE_NORMAL, in the order of the indices the
  // click handlers pass.
  for (int k = 0; k < kTypeCount; ++k) DDX_Control(pDX, IDC_TYPE_NORMAL + k, btnTypes[k]);
}

BOOL CPagoraTypeDlg::OnInitDialog() {
  CKwDialog::OnInitDialog();
  SetDialogIcon(hIcon);
  ::SetMenu(m_hWnd, nullptr);
  // One type is pressed from the start, so OK without a click gives type 0.
  btnTypes[0].SetCheck(1, TRUE);
  return TRUE;
}

// Drawn through the paint DC, so only what needs painting is painted: the frame repaints the
// client on every activation change, and a panel drawn then would cover the type buttons.
void CPagoraTypeDlg::DrawBackground(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CPen pen(PS_SOLID, 1, kPanelColour);
  CBrush brush(RGB(255, 255, 255));
  CPen* pOldPen = pDC->SelectObject(&pen);
  CBrush* pOldBrush = pDC->SelectObject(&brush);
  const CRect rcPanel = TypePanelRect(rc);
  pDC->RoundRect(&rcPanel, CPoint(6, 6));
  // The old objects go back first, because the pen and brush are destroyed on return and must not
  // still be selected.
  pDC->SelectObject(pOldBrush);
  pDC->SelectObject(pOldPen);
}

// OK is the default button: Enter on a type button chooses the pressed type, as OK does.
BOOL CPagoraTypeDlg::PreTranslateMessage(MSG* pMsg) {
  if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_RETURN) {
    for (const CKwSelTypeBtn& button : btnTypes) {
      if (pMsg->hwnd != button.m_hWnd) continue;
      // The key's release is swallowed too, so the button sees neither half of the Enter.
      if (pMsg->message == WM_KEYDOWN) OnOK();
      return TRUE;
    }
  }
  return CKwDialog::PreTranslateMessage(pMsg);
}

void CPagoraTypeDlg::SelectType(int k) {
  for (int i = 0; i < kTypeCount; ++i) btnTypes[i].SetCheck(i == k, TRUE);
  if (btnTypes[k].bDblClicked) OnOK();
}

void CPagoraTypeDlg::OnTypeNormal() { SelectType(0); }
void CPagoraTypeDlg::OnTypeAlbum() { SelectType(1); }
void CPagoraTypeDlg::OnTypeComic() { SelectType(2); }
void CPagoraTypeDlg::OnTypeFlashCollection() { SelectType(3); }
void CPagoraTypeDlg::OnTypeMusicBox() { SelectType(4); }

void CPagoraTypeDlg::OnOK() {
  // With no button checked, nBookType would keep its earlier value.
  for (int k = 0; k < kTypeCount; ++k)
    if (btnTypes[k].SendMessage(BM_GETCHECK) == BST_CHECKED) nBookType = k;
  EndDialog(IDOK);
}
