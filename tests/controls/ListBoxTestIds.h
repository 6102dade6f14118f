// Resource ids of the dialog of native list boxes that the list-box tests take over.
#pragma once

#define IDD_LISTBOXES 410
#define IDC_LB_SINGLE 4101
#define IDC_LB_EXTENDED 4102
#define IDC_LB_SORTED 4103
#define IDC_LB_COLUMNS 4104
#define IDC_LB_TABS 4105
#define IDC_LB_MULTIPLE 4106
#define IDC_LB_ZERO 4107
#define IDC_LB_NARROW 4108
