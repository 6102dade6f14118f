// Dialog data exchange: one run of DoDataExchange between a dialog's controls and its members,
// and the DDX_ functions it calls.
#pragma once
#include <windows.h>

#include "platform/framework/CString.h"

class CWnd;

class CDataExchange {
 public:
  // What Fail() throws; UpdateData catches it.
  struct Refused {};

  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
  UINT m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;

  // The dialog item; a missing item fails the exchange.
  HWND PrepareCtrl(int nIDC);
  // The same for an edit field whose text Fail() selects.
  HWND PrepareEditCtrl(int nIDC);
  // Ends the exchange as refused: the last control prepared gets the focus (an edit field with
  // its text selected) and UpdateData returns FALSE.
  [[noreturn]] void Fail();
};

// Binds a member window object to the dialog item (subclassing it) on the first exchange.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Whole numbers; text that is not one fails the exchange.
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// Check state of a check box: 0, 1 or 2 (indeterminate).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Index of the checked radio button of the group that starts at nIDC, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
