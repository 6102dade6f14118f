// Resource ids of Pagora.
#pragma once
#define IDR_MAINFRAME       128
#define IDD_PAGORA_DIALOG   102
