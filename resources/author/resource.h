// Resource ids of Pagora.
#pragma once
#define IDR_MAINFRAME       128
#define IDD_PAGORA_DIALOG   102
// The list control's cursor, loaded by every list with the shared cursors.
#define IDC_LISTCURSOR      579
