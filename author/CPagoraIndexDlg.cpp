#include "author/CPagoraIndexDlg.h"

#include "resources/author/resource.h"

CPagoraIndexDlg::CPagoraIndexDlg() : CKwChildDialog(IDD_PAGORA_INDEX) { m_bCaptionBand = FALSE; }
