// Resource ids of PagoraReader.
#pragma once
#define IDR_MAINFRAME       128
#define IDD_PAGORAREADER_DIALOG 102
#define IDC_LISTCURSOR      135
