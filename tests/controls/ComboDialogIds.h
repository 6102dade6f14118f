/*
 * Numbers for one dialog and its four controls, which run consecutively from 1010.
 */
#pragma once
#define IDD_COMBO_DIALOG 300
#define IDC_C_FONT 1010
#define IDC_C_SIZE 1011
#define IDC_C_EFFECT 1012
#define IDC_C_LABEL 1013
