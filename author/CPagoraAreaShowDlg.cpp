#include "author/CPagoraAreaShowDlg.h"

#include "resources/author/resource.h"

CPagoraAreaShowDlg::CPagoraAreaShowDlg() : CDialog(IDD_PAGORA_AREA) {}
