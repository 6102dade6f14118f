// Resource ids of Pagora.
#pragma once
#define IDD_ABOUTBOX        100
#define IDS_ABOUTBOX        101
#define IDD_PAGORA_DIALOG   102
#define IDR_MAINFRAME       128
#define IDD_PAGORA_TOOLBAR  129
#define IDD_PAGORA_INDEX    130
#define IDD_PAGORA_AREA     131
#define IDD_PAGORA_NAVG     132
#define IDR_PAGORA_MENU     135
#define IDR_TEXTBOX_MENU    136
#define IDD_PAGORA_AREASHOW 140
#define IDM_ABOUTBOX        0x0010

// Icons of the caption-icon menu's items.
#define IDI_MENU_EXIT       170
#define IDI_MENU_HELP       171
#define IDI_MENU_HOMEPAGE   172
#define IDI_MENU_NEW        174
#define IDI_MENU_SAVE       176
#define IDI_MENU_PUBLISH    177
#define IDI_MENU_SAVEAS     179
#define IDI_MENU_OPEN       180
#define IDI_MENU_AUTHOR     183

// Section tabs.
#define IDC_TAB_COVER       1011
#define IDC_TAB_PREFACE     1012
#define IDC_TAB_BOTTOM      1013
#define IDC_TAB_CONTENT     1014
#define IDC_TAB_CATALOG     1016
// Navigation bar.
#define IDC_NAVG_PREV       1017
#define IDC_NAVG_NEXT       1024
#define IDC_NAVG_PREVTEN    1026
#define IDC_NAVG_NEXTTEN    1029
#define IDC_NAVG_STATUS     1042
#define IDC_NAVG_PAGE0      5030

// Document commands: the caption-icon menu's ids and the older ids that do the same.
#define ID_FILE_OPEN_OLD    2325
#define ID_FILE_SAVE_OLD    2326
#define ID_FILE_SAVEAS_OLD  2327
#define ID_FILE_PUBLISH_OLD 2328
#define ID_AUTHOR_OLD       2331
#define ID_HOMEPAGE_OLD     2332
#define ID_HELPFILE_OLD     2333
#define ID_FILE_NEW_OLD     32771
#define ID_MENU_AUTHOR      32784
#define ID_MENU_PUBLISH     32794
#define ID_MENU_HOMEPAGE    32796
#define ID_MENU_HELP        32797
#define ID_MENU_EXIT        32798
#define ID_MENU_NEW         32799
#define ID_MENU_OPEN        32800
#define ID_MENU_SAVE        32801
#define ID_MENU_SAVEAS      32802

// The text box's edit commands (its context menu).
#define ID_EDIT_DELETE      32809
#define ID_EDIT_SELECTALL   32810
#define ID_EDIT_COPY        57634
#define ID_EDIT_CUT         57635
#define ID_EDIT_PASTE       57637

// The list control's cursor, loaded by every list with the shared cursors.
#define IDC_LISTCURSOR      579
