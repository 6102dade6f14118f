// Resource ids of the dialog of native controls that the skinned-control tests take over.
#pragma once

#define IDD_SKINNED_GALLERY 400
#define IDC_G_LABEL 4001
#define IDC_G_EDIT 4002
#define IDC_G_BORDERED 4003
#define IDC_G_GROUP 4004
#define IDC_G_MULTI 4005
#define IDC_G_READONLY 4006
#define IDC_G_ETCHED 4007
#define IDC_G_HSCROLL 4008
#define IDC_G_VSCROLL 4009
#define IDC_G_DISABLED_SCROLL 4010
#define IDC_G_SLIDER 4011
#define IDC_G_PROGRESS 4012
#define IDC_G_SPIN_EDIT 4013
#define IDC_G_SPIN 4014
#define IDC_G_IP 4015
#define IDC_G_FRAME 4016
#define IDC_G_CENTERED 4017
#define IDC_G_DISABLED_LABEL 4018
