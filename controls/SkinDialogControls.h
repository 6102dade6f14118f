// The skin pass: a freshly initialised skinned dialog turns its standard controls into controls of
// this library, so dialog templates can be written with the ordinary Windows control classes. It
// also hands the dialog's value (WM_KWSKIN_GETVALUE) to every direct child.
#pragma once
#include <windows.h>

class CWnd;

namespace NS_KwWinCtrl {

class CKwSysCtrlFace;

// What the pass makes of one child window. `Skinned` windows already are library controls and only
// get the value; `Standard` ones stay as they are.
enum class SkinKind {
  Standard,
  Skinned,
  Button,
  GroupBox,
  Static,
  Edit,
  Slider,
  Progress,
  ScrollBar,
  ListBox,
  ComboBox,
  IPAddress,
  Spin,
};

// True for the class names of the library's own windows (compared exactly).
BOOL IsSkinnedClassName(LPCWSTR className);
// Whether a "Static" of this style and extended style is one the skinned static draws; any other
// (notify, icon, bitmap, black frames...) keeps the system's drawing.
BOOL IsSkinnableStatic(DWORD style, DWORD exStyle);
// The kind of a child from its WM_GETDLGCODE answer, class name and styles.
SkinKind SkinKindOf(UINT dlgCode, LPCWSTR className, DWORD style, DWORD exStyle);

// Runs once inside a skinned dialog's OnInitDialog with the dialog's face. Controls already bound
// to objects are left to their class's own SkinDlgItem; windows that cannot be taken over stay
// standard. Objects made here delete themselves with their windows.
void SkinDialogControls(CWnd* pDialog, CKwSysCtrlFace* pFace);

}  // namespace NS_KwWinCtrl
