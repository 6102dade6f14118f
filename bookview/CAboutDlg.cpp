/*
 * Ties the IDD_ABOUTBOX template to CKwDialog, adding no behaviour of its own.
 */
#include "bookview/CAboutDlg.h"

#include "bookview/ResourceIds.h"

CAboutDlg::CAboutDlg() : CKwDialog(IDD_ABOUTBOX) {}
