#include "author/CAboutDlg.h"

#include "resources/author/resource.h"

CAboutDlg::CAboutDlg() : CKwDialog(IDD_ABOUTBOX) {}
