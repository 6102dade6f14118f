// Resource ids of PagoraReader.
#pragma once
// Numbers the reader's windows, controls and cursor. Some numbers serve more than one window, so a
// control's id means something only together with its parent, and a new control must differ from
// the others in its own dialog. Names shared with the authoring program's resource.h often have
// other values there, so the two headers do not mix in one source.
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
// Here the five tabs run unbroken from 1011 to 1015; the authoring program has its catalog tab at
// 1016.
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
// 1005 is IDC_NAVG_STATUS in the navigation bar too, so each is looked up from its own parent.
#define IDC_CHECK_SHOWLINE      1005
#define IDC_SLIDER_LINELEVEL    1006
#define IDC_STATIC_LINELEVEL    1007

// The author-information dialog.
#define IDD_AUTHOR_DIALOG       1047
#define IDC_STATIC_AUTHOR       1048
#define IDC_STATIC_DEPT         1049
#define IDC_STATIC_EMAIL        1050
#define IDC_STATIC_SOFTWARE     1051

// The background-music dialog and the music-box panel (one layout with the authoring program's,
// resources/author/AudioWindows.rc, on the reader's numbers).
#define IDD_KW_BKAUDIO          1022
#define IDD_KW_AUDIOEDIT        1031
// The number is that of IDC_BTN_AUTHOR too, which causes no clash while the tool bar and the music
// dialog are separate parents.
#define IDC_BKAUDIO_ADD         1023
#define IDC_AUDIO_DELETE        1024
#define IDC_AUDIO_LISTPLACE     1025
#define IDC_AUDIO_PLAY          1026
#define IDC_BKAUDIO_STOP        1027
#define IDC_AUDIO_SLIDER        1029
#define IDC_AUDIO_LIST          1030
#define IDC_MUSICBOX_ADD        1033
#define IDC_MUSICBOX_ADDCODE    1034
#define IDC_MUSICBOX_RESETCODE  1035
#define IDC_MUSICBOX_DELLINE    1036
#define IDC_MUSICBOX_IMPORT     1037
#define IDC_MUSICBOX_LYRICPLACE 1038
#define IDC_MUSICBOX_TITLE      1039
#define IDC_MUSICBOX_LENGTH     1040
#define IDC_MUSICBOX_POSITION   1041
#define IDC_MUSICBOX_PREV       1042
#define IDC_MUSICBOX_NEXT       1043
#define IDC_MUSICBOX_LYRICS     1044
#define IDC_MUSICBOX_LATER      1045
#define IDC_MUSICBOX_EARLIER    1046
