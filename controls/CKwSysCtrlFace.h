// The skin face: the colours, fonts and bitmaps every skinned window paints with, indexed by slot
// numbers that all painters share, and the windows attached to it. Element 0 of the face list is
// the current face, which a control uses while it has no face of its own.
#pragma once
#include <windows.h>
#include "platform/framework/CObject.h"
#include "platform/framework/Framework.h"
#include "controls/KwFaceColors.h"

class CWnd;

namespace NS_KwWinCtrl {

// Colour slot numbers, named as in the face's name table: face->crColor[IDS_COLOR_DLG].
enum KwColorSlot {
#define KW_COLOR_SLOT(slot, name, colour) name = slot,
  KW_FACE_COLOR_TABLE(KW_COLOR_SLOT)
#undef KW_COLOR_SLOT
};

constexpr int KW_FACE_COLORS = 512;
constexpr int KW_FACE_FONTS = 16;
constexpr int KW_FACE_BITMAPS = 256;
// The bitmap slot that holds an icon (HICON) and is destroyed as one.
constexpr int KW_FACE_ICON_SLOT = 134;

class CKwSysCtrlFace : public CObject {
 public:
  CKwSysCtrlFace();
  ~CKwSysCtrlFace() override;
  CKwSysCtrlFace(const CKwSysCtrlFace&) = delete;
  CKwSysCtrlFace& operator=(const CKwSysCtrlFace&) = delete;

  // Painters read these tables directly by slot; the fonts and bitmaps belong to the face.
  COLORREF crColor[KW_FACE_COLORS] = {};
  CStringArray arrColorName;          // "IDS_COLOR_..." per named slot, empty for the others
  HFONT hFont[KW_FACE_FONTS] = {};
  HBITMAP hBitmap[KW_FACE_BITMAPS] = {};
  SIZE sizeCaptionButton = {0, 0};    // close box width, and its height plus 4
  CArray<CWnd*, CWnd*> arrWindows;    // attached windows, not owned

 private:
  void ResetDefaultFace();
  void LoadDefaultFace();
  void DeleteGdiObjects();
};

// Called with the default face once its tables are loaded; a non-zero entry of the list runs.
using KwFaceCreatedProc = int (*)(CKwSysCtrlFace* face);

// Process-wide lists of the face. They exist from first use to the end of the process.
CArray<CKwSysCtrlFace*, CKwSysCtrlFace*>& KwFaceList();
CArray<KwFaceCreatedProc, KwFaceCreatedProc>& KwFaceCreatedCallbacks();
// Modules searched for skin bitmaps before the program's own resources (values: HMODULE).
CMapPtrToPtr& KwResourceModules();

// Builds the default face on the first call, which makes it the current face; later calls do
// nothing. Both programs call it before any skinned object exists.
void InitSkinFaces();

// The current face (face list element 0). Throws CInvalidArgException* while the list is empty.
CKwSysCtrlFace* GetDefaultFace();
// A bitmap slot of the current face or of a given one; a slot above 255 reads slot 0.
HBITMAP GetCurrentFaceBitmap(UINT slot);
HBITMAP GetFaceBitmap(CKwSysCtrlFace* face, UINT slot);

// Moves the window to the face's list (out of every other face of the face list); returns its
// index there. A NULL face only removes it and returns -1.
int AttachWindowToFace(CKwSysCtrlFace* face, CWnd* window);
// Removes the last occurrence of the window; its former index, or -1 when it was not attached.
int DetachWindowFromFace(CKwSysCtrlFace* face, CWnd* window);

// A bitmap resource by name: from the registered resource modules first, then from the
// program's resources. NULL when it is nowhere. The caller owns the bitmap.
HBITMAP LoadSkinBitmap(LPCWSTR name);
// The four state bitmaps of a bitmap button: name + "U", "F", "D", "X" (up, hover, pressed,
// disabled); a missing one leaves NULL in its slot. The caller owns the bitmaps.
void LoadButtonBitmaps(const CString& strName, HBITMAP hBitmaps[4]);

}  // namespace NS_KwWinCtrl
