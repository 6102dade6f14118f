/*
 * Builds the tables that skinned windows paint from and records which window is attached to which
 * face. Constructing a face enters it in a process-wide list; if the list is empty at that moment,
 * the constructor also loads colours, fonts and bitmaps and runs the registered callbacks, so
 * resource modules and callbacks have to be registered before then. Element 0 of the list serves
 * the calls that name no face. Attaching a window goes through the whole list to take it off the
 * other faces.
 */
#include "controls/CKwSysCtrlFace.h"

namespace NS_KwWinCtrl {

namespace {

struct NamedColor {
  int slot;
  LPCWSTR name;
  COLORREF colour;
};

// The same table builds the slot enum in the header, so numbers and names cannot drift apart; each
// name is stored as wide text, such as "IDS_COLOR_DLG".
const NamedColor kNamedColors[] = {
#define KW_NAMED_COLOR(slot, name, colour) {slot, L## #name, colour},
    KW_FACE_COLOR_TABLE(KW_NAMED_COLOR)
#undef KW_NAMED_COLOR
};

// Every unnamed slot from this one on holds the frame colour, so painters that index past the
// named slots still get a colour of the skin.
constexpr int kFirstFillSlot = 230;
// A COLORREF is 0x00BBGGRR, so this is red 102, green 109, blue 116.
constexpr COLORREF kFillColour = 0x746D66;

struct FontSlot {
  LONG height;
  LONG weight;
  BYTE italic;
};

// Slot 0 is the control font, 2 the panels' font, 4 the bold caption font.
const FontSlot kFontSlots[] = {{13, 400, 0}, {15, 400, 0}, {12, 400, 0}, {13, 400, 1}, {13, 700, 0}};

// Several slots may name one resource: slots 0 and 2 each load their own copy, so each handle can
// be deleted separately. Slots the table skips, such as 78, stay null unless a callback fills
// them.
struct BitmapSlot {
  int slot;
  LPCWSTR name;
};

// The check and radio slots run normal, pressed, hover, disabled, then the same four checked.
const BitmapSlot kBitmapSlots[] = {
    {0, L"IDB_KWBTN_CHECKU"}, {1, L"IDB_KWBTN_CHECKD"}, {2, L"IDB_KWBTN_CHECKU"},
    {3, L"IDB_KWBTN_CHECKUX"}, {4, L"IDB_KWBTN_CHECKD"}, {5, L"IDB_KWBTN_CHECKD"},
    {6, L"IDB_KWBTN_CHECKD"}, {7, L"IDB_KWBTN_CHECKCX"},
    {8, L"IDB_KWBTN_RADIOU"}, {9, L"IDB_KWBTN_RADIOD"}, {10, L"IDB_KWBTN_RADIOU"},
    {11, L"IDB_KWBTN_RADIOUX"}, {12, L"IDB_KWBTN_RADIOD"}, {13, L"IDB_KWBTN_RADIOD"},
    {14, L"IDB_KWBTN_RADIOD"}, {15, L"IDB_KWBTN_RADIOCX"},
    {16, L"IDB_SYSMENU_CLOSEU"}, {17, L"IDB_SYSMENU_CLOSED"}, {18, L"IDB_SYSMENU_CLOSEF"},
    {19, L"IDB_SYSMENU_CLOSEX"},
    {20, L"IDB_SYSMENU_MAXU"}, {21, L"IDB_SYSMENU_MAXD"}, {22, L"IDB_SYSMENU_MAXF"},
    {23, L"IDB_SYSMENU_MAXX"},
    {24, L"IDB_SYSMENU_MINU"}, {25, L"IDB_SYSMENU_MIND"}, {26, L"IDB_SYSMENU_MINF"},
    {27, L"IDB_SYSMENU_MINX"},
    {28, L"IDB_SYSMENU_HELPU"}, {29, L"IDB_SYSMENU_HELPD"}, {30, L"IDB_SYSMENU_HELPF"},
    {31, L"IDB_SYSMENU_HELPX"},
    {32, L"IDB_SYSMENU_RESTOREU"}, {33, L"IDB_SYSMENU_RESTORED"}, {34, L"IDB_SYSMENU_RESTOREF"},
    {35, L"IDB_SYSMENU_RESTOREX"},
    {36, L"IDB_ARROWUP_U"}, {37, L"IDB_ARROWUP_D"}, {38, L"IDB_ARROWUP_F"}, {39, L"IDB_ARROWUP_X"},
    {40, L"IDB_ARROWDOWN_U"}, {41, L"IDB_ARROWDOWN_D"}, {42, L"IDB_ARROWDOWN_F"},
    {43, L"IDB_ARROWDOWN_X"},
    {44, L"IDB_ARROWLEFT_U"}, {45, L"IDB_ARROWLEFT_D"}, {46, L"IDB_ARROWLEFT_F"},
    {47, L"IDB_ARROWLEFT_X"},
    {48, L"IDB_ARROWRIGHT_U"}, {49, L"IDB_ARROWRIGHT_D"}, {50, L"IDB_ARROWRIGHT_F"},
    {51, L"IDB_ARROWRIGHT_X"},
    {52, L"IDB_THUMBH_U"}, {53, L"IDB_THUMBH_D"}, {54, L"IDB_THUMBH_F"},
    {55, L"IDB_THUMBV_U"}, {56, L"IDB_THUMBV_D"}, {57, L"IDB_THUMBV_F"},
    {58, L"IDB_SCROLLBAR_BACK"}, {59, L"IDB_SCROLLBAR_BACK"},   // only the reader carries it
    {64, L"IDB_BITMAP_CAPTION"}, {66, L"IDB_BITMAP_CAPTION"},
    {72, L"IDB_BTN_BACKBMPU"}, {73, L"IDB_BTN_BACKBMPD"}, {74, L"IDB_BTN_BACKBMPF"},
    {75, L"IDB_BTN_BACKBMPX"},
    {76, L"IDB_SLIDER_VU"}, {77, L"IDB_SLIDER_VD"}, {79, L"IDB_SLIDER_VX"},
    {80, L"IDB_SLIDER_HU"}, {81, L"IDB_SLIDER_HD"}, {83, L"IDB_SLIDER_HX"},
    {149, L"IDB_BITMAP_SYSMENU_ICONU"}, {150, L"IDB_BITMAP_SYSMENU_ICOND"},
    {151, L"IDB_BITMAP_SYSMENU_ICONF"}, {152, L"IDB_BITMAP_SYSMENU_ICONX"},
    {157, L"IDB_BITMAP_WINDOW_STATUSBAR"},
    {158, L"IDB_TOOLBAR"},
    {159, L"IDB_COMBO_ARROWDOWN_U"}, {160, L"IDB_COMBO_ARROWDOWN_D"},
    {161, L"IDB_COMBO_ARROWDOWN_F"}, {162, L"IDB_COMBO_ARROWDOWN_X"},
    {163, L"IDB_TOOLBAR_LEFT"}, {164, L"IDB_TOOLBAR_MIDDLE"}, {165, L"IDB_TOOLBAR_RIGHT"},
    {166, L"IDB_MENU_SELECT"},
};

// The caption-button size is taken from the close box.
constexpr int kCloseBoxSlot = 16;

// With last false the search stops at the first match, otherwise it runs on and keeps the latest:
// for A in {A, B, A} it gives 0 or 2. No match gives -1.
int IndexOfWindow(const CArray<CWnd*, CWnd*>& windows, CWnd* window, bool last) {
  int found = -1;
  for (int i = 0; i < windows.GetSize(); ++i) {
    if (windows[i] != window) continue;
    found = i;
    if (!last) break;
  }
  return found;
}

int FindFace(CKwSysCtrlFace* face) {
  CArray<CKwSysCtrlFace*, CKwSysCtrlFace*>& faces = KwFaceList();
  for (int i = 0; i < faces.GetSize(); ++i)
    if (faces[i] == face) return i;
  return -1;
}

}  // namespace

CArray<CKwSysCtrlFace*, CKwSysCtrlFace*>& KwFaceList() {
  static CArray<CKwSysCtrlFace*, CKwSysCtrlFace*> faces;
  return faces;
}

CArray<KwFaceCreatedProc, KwFaceCreatedProc>& KwFaceCreatedCallbacks() {
  static CArray<KwFaceCreatedProc, KwFaceCreatedProc> callbacks;
  return callbacks;
}

CMapPtrToPtr& KwResourceModules() {
  static CMapPtrToPtr modules;
  return modules;
}

CKwSysCtrlFace::CKwSysCtrlFace() {
  ResetDefaultFace();
}

CKwSysCtrlFace::~CKwSysCtrlFace() {
  int index = FindFace(this);
  if (index >= 0) {
    // If this was element 0, the next face in the list becomes the current one.
    KwFaceList().RemoveAt(index);
    DeleteGdiObjects();
  }
  arrWindows.RemoveAll();
  arrColorName.RemoveAll();
}

void CKwSysCtrlFace::DeleteGdiObjects() {
  for (HFONT& font : hFont) {
    if (font) DeleteObject(font);
    font = nullptr;
  }
  for (int i = 0; i < KW_FACE_BITMAPS; ++i) {
    if (!hBitmap[i]) continue;
    if (i == KW_FACE_ICON_SLOT)
      DestroyIcon(reinterpret_cast<HICON>(hBitmap[i]));
    else
      DeleteObject(hBitmap[i]);
    hBitmap[i] = nullptr;
  }
}

// The construction step: only the first face of the process loads the default tables.
void CKwSysCtrlFace::ResetDefaultFace() {
  for (HBITMAP& bitmap : hBitmap) bitmap = nullptr;
  for (HFONT& font : hFont) font = nullptr;
  arrColorName.SetSize(KW_FACE_COLORS);
  for (int i = 0; i < KW_FACE_COLORS; ++i) arrColorName[i].Empty();
  CArray<CKwSysCtrlFace*, CKwSysCtrlFace*>& faces = KwFaceList();
  if (faces.GetSize() == 0) {
    faces.RemoveAll();
    faces.SetSize(0, 5);
    // Loading comes before the face joins the list, so while the callbacks run GetDefaultFace()
    // still finds an empty list and throws; a callback has to use the face it is handed.
    LoadDefaultFace();
  }
  if (FindFace(this) < 0) faces.Add(this);
  arrWindows.RemoveAll();
  arrWindows.SetSize(0, 5);
}

void CKwSysCtrlFace::LoadDefaultFace() {
  for (COLORREF& colour : crColor) colour = 0;
  for (HFONT& font : hFont) font = nullptr;
  for (HBITMAP& bitmap : hBitmap) bitmap = nullptr;

  for (const NamedColor& named : kNamedColors) {
    crColor[named.slot] = named.colour;
    arrColorName[named.slot] = named.name;
  }
  // Runs after the named colours, so a named slot numbered 230 or higher would be overwritten
  // here.
  for (int i = kFirstFillSlot; i < KW_FACE_COLORS; ++i) crColor[i] = kFillColour;

  LOGFONTW lf = {};
  lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfQuality = PROOF_QUALITY;
  for (int i = 0; i < static_cast<int>(sizeof(kFontSlots) / sizeof(kFontSlots[0])); ++i) {
    lf.lfHeight = kFontSlots[i].height;
    lf.lfWeight = kFontSlots[i].weight;
    lf.lfItalic = kFontSlots[i].italic;
    hFont[i] = CreateFontIndirectW(&lf);
  }

  for (const BitmapSlot& slot : kBitmapSlots) hBitmap[slot.slot] = LoadSkinBitmap(slot.name);

  CArray<KwFaceCreatedProc, KwFaceCreatedProc>& callbacks = KwFaceCreatedCallbacks();
  // Callbacks run once the default bitmaps are in place and before the close box is measured, so a
  // close box replaced here also sets the caption-button size.
  for (int i = 0; i < callbacks.GetSize(); ++i)
    if (callbacks[i]) callbacks[i](this);

  BITMAP info = {};
  // A close box of 20 x 18 pixels gives a button size of 20 x 22; without the bitmap the size
  // stays 0 x 0.
  if (hBitmap[kCloseBoxSlot] && GetObjectW(hBitmap[kCloseBoxSlot], sizeof(info), &info))
    sizeCaptionButton = {info.bmWidth, info.bmHeight + 4};
}

void InitSkinFaces() {
  // The constructor uses KwFaceList() before it finishes, so at process end the list is destroyed
  // after this face, whose destructor still searches it.
  static CKwSysCtrlFace defaultFace;
  (void)defaultFace;
}

CKwSysCtrlFace* GetDefaultFace() {
  CArray<CKwSysCtrlFace*, CKwSysCtrlFace*>& faces = KwFaceList();
  if (faces.GetSize() == 0) AfxThrowInvalidArgException();
  return faces[0];
}

HBITMAP GetFaceBitmap(CKwSysCtrlFace* face, UINT slot) {
  // The slot is unsigned, so a negative number passed by a caller turns into a huge one and also
  // reads slot 0. The face must not be null.
  return face->hBitmap[slot < static_cast<UINT>(KW_FACE_BITMAPS) ? slot : 0];
}

HBITMAP GetCurrentFaceBitmap(UINT slot) {
  return GetFaceBitmap(GetDefaultFace(), slot);
}

int AttachWindowToFace(CKwSysCtrlFace* face, CWnd* window) {
  CArray<CKwSysCtrlFace*, CKwSysCtrlFace*>& faces = KwFaceList();
  for (int i = 0; i < faces.GetSize(); ++i) {
    int index = IndexOfWindow(faces[i]->arrWindows, window, false);
    // The target face loses the window here too, so attaching again moves it to the end: with {A,
    // B}, attaching A gives {B, A} and returns 1. Indexes returned earlier for that face can
    // therefore be out of date.
    if (index >= 0) faces[i]->arrWindows.RemoveAt(index);
  }
  if (!face) return -1;
  // Still there only when this face is not in the face list.
  int index = IndexOfWindow(face->arrWindows, window, false);
  if (index >= 0) return index;
  return static_cast<int>(face->arrWindows.Add(window));
}

int DetachWindowFromFace(CKwSysCtrlFace* face, CWnd* window) {
  if (!face) return -1;
  int index = IndexOfWindow(face->arrWindows, window, true);
  if (index >= 0) face->arrWindows.RemoveAt(index);
  return index;
}

// Loaded as a section of device-independent pixels: a bitmap in the display's own format makes
// the system ask for the display's settings twice a bitmap (under Wine, round trips to its
// server), and a window's start loads scores of skin bitmaps. They draw alike.
namespace {
HBITMAP LoadSkinBitmapFrom(HINSTANCE module, LPCWSTR name) {
  // Size 0 x 0 without LR_DEFAULTSIZE keeps the resource's own size; without LR_SHARED each call
  // makes a new bitmap, which its holder has to delete.
  return static_cast<HBITMAP>(::LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}
}  // namespace

HBITMAP LoadSkinBitmap(LPCWSTR name) {
  CMapPtrToPtr& modules = KwResourceModules();
  // GetNextAssoc moves pos on. The map has no dependable order, so when two modules carry the same
  // name, the order of registration does not tell which one supplies the bitmap.
  for (POSITION pos = modules.GetStartPosition(); pos;) {
    void* key = nullptr;
    void* module = nullptr;
    modules.GetNextAssoc(pos, key, module);
    HBITMAP bitmap = LoadSkinBitmapFrom(static_cast<HINSTANCE>(module), name);
    if (bitmap) return bitmap;
  }
  HINSTANCE resources = AfxGetResourceHandle();
  return resources ? LoadSkinBitmapFrom(resources, name) : nullptr;
}

void LoadButtonBitmaps(const CString& strName, HBITMAP hBitmaps[4]) {
  // Hover comes before pressed here, unlike the face's close-box slots: 17 and 18 hold D and F,
  // while indexes 1 and 2 here hold F and D.
  static const wchar_t* const kSuffixes[4] = {L"U", L"F", L"D", L"X"};
  for (int i = 0; i < 4; ++i) hBitmaps[i] = LoadSkinBitmap(strName + kSuffixes[i]);
}

}  // namespace NS_KwWinCtrl
