// Resource ids of PagoraReader.
#pragma once
#define IDD_ABOUTBOX        100
#define IDS_ABOUTBOX        101
#define IDR_MAINFRAME       128
#define IDD_PAGORAREADER_DIALOG 102
#define IDD_PAGORA_TOOLBAR  103
#define IDD_PAGORA_INDEX    104
#define IDD_PAGORA_AREA     105
#define IDD_PAGORA_NAVG     106
#define IDD_PAGORA_AREASHOW 107
#define IDC_LISTCURSOR      135
#define IDM_ABOUTBOX        0x0010

// Section tabs.
#define IDC_TAB_COVER       1011
#define IDC_TAB_PREFACE     1012
#define IDC_TAB_BOTTOM      1013
#define IDC_TAB_CONTENT     1014
#define IDC_TAB_CATALOG     1015

// Navigation bar.
#define IDC_NAVG_STATUS     1005
