// Resource ids of the window-layer tests.
#pragma once

// The radio ids run without a gap, 1005 to 1007, so a first-to-last range covers exactly these
// three.
#define IDD_EXCHANGE 200
#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_AGREE 1003
#define IDC_TRISTATE 1004
#define IDC_RADIO_A 1005
#define IDC_RADIO_B 1006
#define IDC_RADIO_C 1007

#define IDD_FRAMED 201
#define IDC_LABEL 1010

#define IDR_POPUP 300
#define ID_FIRST 40001
#define ID_SECOND 40002
