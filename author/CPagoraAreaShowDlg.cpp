/*
 * Constructs the dialog from the IDD_PAGORA_AREA template; no window exists yet.
 */
#include "author/CPagoraAreaShowDlg.h"

#include "author/ResourceIds.h"

CPagoraAreaShowDlg::CPagoraAreaShowDlg() : CDialog(IDD_PAGORA_AREA) {}
