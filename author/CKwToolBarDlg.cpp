#include "author/CKwToolBarDlg.h"

#include "resources/author/resource.h"

CKwToolBarDlg::CKwToolBarDlg() : CKwChildDialog(IDD_PAGORA_TOOLBAR) {}
