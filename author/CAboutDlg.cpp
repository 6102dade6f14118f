/*
 * Binds the about box to its dialog template through the base class constructor.
 */
#include "author/CAboutDlg.h"

#include "author/ResourceIds.h"

CAboutDlg::CAboutDlg() : CKwDialog(IDD_ABOUTBOX) {}
