// Resource ids of Pagora.
#pragma once
// Numbers the authoring program's dialogs, menus, icons, controls and commands, so that resources
// and code agree on them. A number is unique only within its kind and place: a dialog and an icon
// may share one, and so may controls of separate dialogs. The reader's resource.h gives many of
// the same names other numbers, so a source takes one of the two headers, and code compiled with
// one does not fit the other program's resources.
#define IDD_ABOUTBOX        100
#define IDS_ABOUTBOX        101
#define IDD_PAGORA_DIALOG   102
#define IDR_MAINFRAME       128
#define IDD_PAGORA_TOOLBAR  129
#define IDD_PAGORA_INDEX    130
#define IDD_PAGORA_AREA     131
#define IDD_PAGORA_NAVG     132
#define IDD_PAGORA_TYPE     138
#define IDR_PAGORA_MENU     135
#define IDR_TEXTBOX_MENU    136
#define IDD_PAGORA_AREASHOW 140
// The low four bits are clear and the value is below 0xF000, as a system-menu command needs:
// Windows uses those four bits itself in WM_SYSCOMMAND.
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
// 183 is also IDC_BTN_DELPAGE; an icon and a control are looked up separately, so the two do not
// clash.
#define IDI_MENU_AUTHOR     183

// Editing toolbar.
#define IDC_BTN_INDEXCREATE 181
#define IDC_BTN_ADDPAGE     182
#define IDC_BTN_DELPAGE     183
#define IDC_BTN_CUT         184
#define IDC_BTN_COPY        185
#define IDC_BTN_PASTE       186
#define IDC_BTN_UNDO        187
#define IDC_BTN_REDO        188
#define IDC_BTN_FIND        189
#define IDC_BTN_REPLACE     190
#define IDC_COMBO_FONTNAME  191
#define IDC_COMBO_FONTSIZE  192
#define IDC_TEXTCOLOR       193
#define IDC_CHK_BOLD        194
#define IDC_CHK_ITALIC      195
#define IDC_CHK_UNDERLINE   196
#define IDC_CHK_MIDDLE      197
#define IDC_BTN_BKAUDIO     198
#define IDC_BTN_BKIMAGE     199
#define IDC_BTN_INDEXEDIT   200
#define IDC_BTN_INSERTIMAGE 201
#define IDC_BTN_INSERTFLASH 202
#define IDC_BTN_PAGESETTING 203
#define IDC_COMBO_EFFECT    204
#define IDC_BTN_INSERTTEXT  205
#define IDC_TEXTOUTCOLOR    206
#define IDC_CHK_STRIKEOUT   208

// Book type dialog: one button per BookType, in type order.
#define IDC_TYPE_NORMAL     1000
// The numbers run on from 1000, so an id less IDC_TYPE_NORMAL is the button's place in the type
// order: IDC_TYPE_FLASH gives 3. Renumbering one button would break that.
#define IDC_TYPE_ALBUM      1001
#define IDC_TYPE_COMIC      1002
#define IDC_TYPE_FLASH      1003
#define IDC_TYPE_MUSICBOX   1004

// Section tabs.
#define IDC_TAB_COVER       1011
#define IDC_TAB_PREFACE     1012
#define IDC_TAB_BOTTOM      1013
#define IDC_TAB_CONTENT     1014
// The tabs are not one unbroken run: 1015 is IDC_MUSICBOX_TITLE, so a range from the cover to the
// catalog tab would take in that control's number as well.
#define IDC_TAB_CATALOG     1016
// Navigation bar.
#define IDC_NAVG_PREV       1017
#define IDC_NAVG_NEXT       1024
#define IDC_NAVG_PREVTEN    1026
#define IDC_NAVG_NEXTTEN    1029
#define IDC_NAVG_STATUS     1042
// The numbers from 5031 to 32770 are unassigned here, so ids counted up from this one meet no
// other in that stretch.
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
// A command with two ids needs both handled: opening, for one, is 2325 and 32800.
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
// Copy, cut and paste have the numbers MFC gives its standard commands of these names (0xE122,
// 0xE123 and 0xE125); delete and select all above do not come from that block.
#define ID_EDIT_COPY        57634
#define ID_EDIT_CUT         57635
#define ID_EDIT_PASTE       57637

// The list control's cursor, loaded by every list with the shared cursors.
#define IDC_LISTCURSOR      579

// The audio windows: background-music dialog and music-box panel.
#define IDD_KW_BKAUDIO        175
#define IDC_AUDIO_DELETE      209
#define IDC_AUDIO_LIST        1009
#define IDC_BKAUDIO_ADD       1022
#define IDC_AUDIO_LISTPLACE   1031
#define IDC_AUDIO_SLIDER      1034
#define IDC_AUDIO_PLAY        1067
#define IDC_BKAUDIO_STOP      1069
#define IDD_KW_AUDIOEDIT        144
// 207 is IDC_INDEX_ADD too, and 1009 and 1031 also serve both an audio window and the catalog.
// Such controls must not come under one parent, where a lookup by id would find just one of them.
#define IDC_MUSICBOX_ADD        207
#define IDC_MUSICBOX_TITLE      1015
#define IDC_MUSICBOX_ADDCODE    1023
#define IDC_MUSICBOX_LYRICPLACE 1038
#define IDC_MUSICBOX_LYRICS     1041
#define IDC_MUSICBOX_LATER      1043
#define IDC_MUSICBOX_EARLIER    1044
#define IDC_MUSICBOX_POSITION   1045
#define IDC_MUSICBOX_PREV       1055
#define IDC_MUSICBOX_NEXT       1057
#define IDC_MUSICBOX_RESETCODE  1070
#define IDC_MUSICBOX_DELLINE    1071
#define IDC_MUSICBOX_IMPORT     1072
#define IDC_MUSICBOX_LENGTH     1073
// Book dialogs: catalog, image picker, section background, colour palette, author information.
#define IDD_INDEX_EDIT      139
#define IDD_INDEX_ADD       141
#define IDD_SELECT_FILE     142
#define IDD_INDEX_CREATE    159
#define IDD_PAGE_BACK       166
#define IDD_COLOR_PANEL     170
#define IDD_AUTHOR_INFO     174
#define IDC_INDEX_ADD       207
#define IDC_INDEX_DELETE    1006
#define IDC_INDEX_TITLE     1007
#define IDC_INDEX_LIST      1009
#define IDC_INDEX_PAGE      1010
#define IDC_PICK_LEFT       1018
#define IDC_BACK_BROWSE     1019
#define IDC_MORE_COLORS     1020
#define IDC_PICK_RIGHT      1025
#define IDC_PICK_CHOOSE     1027
#define IDC_INDEX_LISTPLACE 1031
#define IDC_PICK_TREE       1032
#define IDC_BACK_MODE       1035
#define IDC_PICK_FILES      1036
#define IDC_BACK_IMAGERADIO 1037
#define IDC_BACK_COLORRADIO 1040
#define IDC_BACK_PALETTE    1044
#define IDC_AUTHOR_PROGRAM  1045
#define IDC_BACK_SIZE       1046
#define IDC_BACK_IMAGECHECK 1049
#define IDC_BACK_COLORCHECK 1050
#define IDC_BACK_LINES      1053
#define IDC_AUTHOR_NAME     1056
#define IDC_AUTHOR_DEPT     1058
#define IDC_AUTHOR_EMAIL    1060
#define IDC_AUTHOR_PWD      1062
#define IDC_AUTHOR_PWDAGAIN 1064
#define IDC_BACK_COLORLABEL 1065
#define IDC_INDEX_CHANGE    1068
