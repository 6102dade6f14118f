// Resource ids of the control gallery: a dialog with every kind of control the skin pass decides
// on, and the child panel placed in it.
#pragma once

#define IDD_CONTROL_GALLERY 450
#define IDD_GALLERY_PANEL 451

#define IDC_CG_PUSH 4501
#define IDC_CG_CHECK 4502
#define IDC_CG_LEFT 4503
#define IDC_CG_GROUP 4504
#define IDC_CG_RADIO1 4505
#define IDC_CG_RADIO2 4506
#define IDC_CG_RADIO3 4507
#define IDC_CG_CENTER 4508
#define IDC_CG_RIGHT 4509
#define IDC_CG_SUNKEN 4510
#define IDC_CG_ETCHED 4511
#define IDC_CG_WHITE 4512
#define IDC_CG_NOTIFY 4513
#define IDC_CG_ICON 4514
#define IDC_CG_EDIT 4515
#define IDC_CG_MULTI 4516
#define IDC_CG_OWNERDRAW 4517
#define IDC_CG_OWNERBITMAP 4518
#define IDC_CG_IMAGE 4519
#define IDC_CG_KWBUTTON 4520
#define IDC_CG_LIST 4521
#define IDC_CG_DROPDOWN 4522
#define IDC_CG_DROPLIST 4523
#define IDC_CG_SLIDER 4524
#define IDC_CG_PROGRESS 4525
#define IDC_CG_HSCROLL 4526
#define IDC_CG_VSCROLL 4527
#define IDC_CG_BUDDY 4528
#define IDC_CG_SPIN 4529
#define IDC_CG_IP 4530
#define IDC_CG_LISTVIEW 4531
#define IDC_CG_PANEL 4532

#define IDC_CGP_BUTTON 4540
#define IDC_CGP_EDIT 4541
#define IDC_CGP_LABEL 4542
