// Resource ids of PagoraReader.
#pragma once
#define IDD_ABOUTBOX        100
#define IDS_ABOUTBOX        101
#define IDR_MAINFRAME       128
#define IDD_PAGORAREADER_DIALOG 102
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
#define IDC_NAVG_PREV       1017
#define IDC_NAVG_NEXT       1018
#define IDC_NAVG_PREVTEN    1019
#define IDC_NAVG_NEXTTEN    1020
#define IDC_NAVG_PAGE0      5030

// The tool bar beside the section tabs and its buttons.
#define IDD_KWTOOLBAR_DIALOG    103
#define IDC_BTN_SYSSETTINGS     1021
#define IDC_BTN_BKAUDIO         1022
#define IDC_BTN_AUTHOR          1023

// The settings dialog.
#define IDD_SYSSETTINGS_DIALOG  147
#define IDC_CHECK_AUTOFLIP      1001
#define IDC_SLIDER_FLIPTIME     1002
#define IDC_STATIC_BOOKTYPE     1003
#define IDC_STATIC_FLIPTIME     1004
#define IDC_CHECK_SHOWLINE      1005
#define IDC_SLIDER_LINELEVEL    1006
#define IDC_STATIC_LINELEVEL    1007

// The author-information dialog.
#define IDD_AUTHOR_DIALOG       1047
#define IDC_STATIC_AUTHOR       1048
#define IDC_STATIC_DEPT         1049
#define IDC_STATIC_EMAIL        1050
#define IDC_STATIC_SOFTWARE     1051
