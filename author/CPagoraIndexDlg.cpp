/*
 * Builds the strip from its template, with the caption band off.
 */
#include "author/CPagoraIndexDlg.h"

#include "author/ResourceIds.h"

CPagoraIndexDlg::CPagoraIndexDlg() : CKwChildDialog(IDD_PAGORA_INDEX) { m_bCaptionBand = FALSE; }
