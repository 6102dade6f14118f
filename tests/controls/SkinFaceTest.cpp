// The default skin face: its colour, font and bitmap slots, the face list and attached windows.
// This program carries the authoring program's skin resources (no scroll-bar track bitmap).
#include <gtest/gtest.h>

#include <set>

#include "controls/CKwSysCtrlFace.h"

using namespace NS_KwWinCtrl;

namespace {

// Calling InitSkinFaces first matters because GetDefaultFace throws on an empty face list.
// Repeated calls leave the existing face in place, so a test can start here whatever ran before
// it.
CKwSysCtrlFace* DefaultFace() {
  InitSkinFaces();
  return GetDefaultFace();
}

// A null or invalid handle gives {0, 0}, so a bitmap that failed to load shows up as a size
// mismatch in the caller's expectation.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info = {};
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

// Some stand-ins for windows: attaching only stores and compares the pointers.
CWnd* Window(int n) {
  // Static storage gives each n the same distinct address for the whole run. n must stay within 0
  // to 7, and the result must never be dereferenced, since no CWnd lives there.
  static char windows[8];
  return reinterpret_cast<CWnd*>(&windows[n]);
}

// Takes the current face out of the face list for the length of a test and puts it back.
class EmptyFaceList {
 public:
  // The default face is built before the list is saved; otherwise there might be nothing to put
  // back. Only pointers are copied and removed, so the face itself stays alive while it is off the
  // list.
  EmptyFaceList() {
    InitSkinFaces();
    saved_.Copy(KwFaceList());
    KwFaceList().RemoveAll();
  }
  // Copy replaces the whole list, so a face built during the test has to be destroyed before this
  // guard goes out of scope.
  ~EmptyFaceList() { KwFaceList().Copy(saved_); }

 private:
  CArray<CKwSysCtrlFace*, CKwSysCtrlFace*> saved_;
};

// Returns true only for CInvalidArgException; an exception of another type passes through to the
// test framework and fails the test there.
template <class F>
bool ThrowsInvalidArg(F read) {
  try {
    read();
  } catch (CInvalidArgException* e) {
    // MFC throws exceptions by pointer, and the handler that ends one releases it with Delete
    // rather than the delete operator.
    e->Delete();
    return true;
  }
  return false;
}

}  // namespace

TEST(SkinFace, ReadingTheCurrentFaceWithoutOneThrowsInvalidArgument) {
  EmptyFaceList empty;
  EXPECT_TRUE(ThrowsInvalidArg([] { GetDefaultFace(); }));
  // Slot 16 is a filled slot of the default face, so the throw comes from the missing face and not
  // from the index.
  EXPECT_TRUE(ThrowsInvalidArg([] { GetCurrentFaceBitmap(16); }));
}

TEST(SkinFace, InitSkinFacesBuildsOneDefaultFaceOnce) {
  InitSkinFaces();
  CKwSysCtrlFace* face = GetDefaultFace();
  InitSkinFaces();
  ASSERT_EQ(1, KwFaceList().GetSize());
  EXPECT_EQ(face, KwFaceList()[0]);
  EXPECT_EQ(face, GetDefaultFace());
}

// A COLORREF is laid out 0x00BBGGRR: slot 0's 0x90887D means red 0x7D, green 0x88, blue 0x90.
struct ColourCase {
  int slot;
  COLORREF colour;
  const wchar_t* name;
};

TEST(SkinFace, ColourSlotsHoldTheTableAndTheirNames) {
  const ColourCase cases[] = {
      {0, 0x90887D, L"IDS_COLOR_BACK"},
      {1, 0xF6E0CF, L"IDS_COLOR_WINDOW"},
      {8, 0x000000, L""},                                 // unnamed below 230: black
      {10, 0x6B1400, L"IDS_COLOR_CAPTIONTEXT"},
      {69, 0xFF8000, L"IDS_COLOR_SLIDER_CHANNEL"},
      {140, 0xF6E0CF, L"IDS_COLOR_DLG"},
      {168, 0x84E3FF, L"IDS_COLOR_MENUSELECT"},
      {197, 0x2672E3, L"IDS_COLOR_TIMELINEDIVLINE"},
      {224, 0xA19993, L"IDS_COLOR_TIMEEDIT_GRAY_BOTTOMRIGHT"},
      {229, 0x000000, L""},
      {230, 0x746D66, L""},                               // 230 to 511: the frame colour
      {300, 0x746D66, L""},
      {511, 0x746D66, L""},
  };
  CKwSysCtrlFace* face = DefaultFace();
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(c.colour, face->crColor[c.slot]);
    EXPECT_STREQ(c.name, face->arrColorName[c.slot]);
  }
  // The constants are used directly as indexes into crColor, so their values must agree with the
  // slots in the table above.
  EXPECT_EQ(140, IDS_COLOR_DLG);
  EXPECT_EQ(224, IDS_COLOR_TIMEEDIT_GRAY_BOTTOMRIGHT);
  ASSERT_EQ(KW_FACE_COLORS, face->arrColorName.GetSize());
  int named = 0;
  // Counting the non-empty names catches one added or lost in a slot that the sampled cases don't
  // cover.
  for (int i = 0; i < KW_FACE_COLORS; ++i) named += face->arrColorName[i].IsEmpty() ? 0 : 1;
  EXPECT_EQ(153, named);
}

TEST(SkinFace, FontSlotsZeroToFourAreSongTiAndTheRestAreEmpty) {
  struct FontCase {
    int slot;
    LONG height, weight;
    BYTE italic;
  };
  const FontCase cases[] = {{0, 13, 400, 0}, {1, 15, 400, 0}, {2, 12, 400, 0}, {3, 13, 400, 1},
                            {4, 13, 700, 0}};
  CKwSysCtrlFace* face = DefaultFace();
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.slot);
    LOGFONTW lf = {};
    // GetObjectW returns the bytes it wrote, or 0 for a bad handle. The assertion stops the test
    // there, before a zeroed LOGFONTW is compared field by field.
    ASSERT_EQ(static_cast<int>(sizeof(lf)), GetObjectW(face->hFont[c.slot], sizeof(lf), &lf));
    EXPECT_EQ(c.height, lf.lfHeight);
    EXPECT_EQ(c.weight, lf.lfWeight);
    EXPECT_EQ(c.italic, lf.lfItalic);
    // GetObjectW reports the face name the font was requested with, so this holds even where the
    // font isn't installed and GDI draws with a substitute.
    EXPECT_STREQ(L"宋体", lf.lfFaceName);
    EXPECT_EQ(ANSI_CHARSET, lf.lfCharSet);
    EXPECT_EQ(PROOF_QUALITY, lf.lfQuality);
  }
  for (int slot = 5; slot < KW_FACE_FONTS; ++slot) EXPECT_EQ(nullptr, face->hFont[slot]) << slot;
}

// Every bitmap slot the face fills, with the size its resource has; all others stay NULL.
struct BitmapCase {
  // Both ends are inclusive and the size applies to each slot between them: {16, 18, 18, 18}
  // covers slots 16, 17 and 18, each 18 by 18.
  int first, last;
  LONG width, height;
};
const BitmapCase kBitmapSlots[] = {
    {0, 6, 13, 13}, {7, 7, 11, 11}, {8, 15, 13, 13},
    {16, 18, 18, 18}, {19, 19, 15, 15}, {20, 22, 18, 18}, {23, 23, 15, 15},
    {24, 27, 18, 18}, {28, 30, 18, 18}, {31, 31, 15, 15}, {32, 34, 18, 18}, {35, 35, 15, 15},
    {36, 37, 15, 15}, {38, 38, 13, 15}, {39, 39, 15, 17},
    {40, 41, 15, 15}, {42, 42, 13, 15}, {43, 43, 15, 17},
    {44, 45, 15, 15}, {46, 46, 15, 13}, {47, 47, 17, 15},
    {48, 49, 15, 15}, {50, 50, 15, 13}, {51, 51, 17, 15},
    {52, 54, 10, 15}, {55, 57, 15, 10},
    {64, 64, 1, 28}, {66, 66, 1, 28},
    {72, 72, 3, 20}, {73, 74, 4, 20}, {75, 75, 3, 20},
    {76, 77, 15, 43}, {79, 79, 15, 43}, {80, 81, 43, 15}, {83, 83, 43, 15},
    {149, 152, 20, 20}, {157, 157, 1, 23}, {158, 158, 4, 25}, {159, 162, 18, 17},
    {163, 163, 7, 22}, {164, 164, 1, 22}, {165, 165, 10, 22}, {166, 166, 3, 23},
};

TEST(SkinFace, BitmapSlotsAreLoadedByNameAtTheirSizesAndTheOthersStayNull) {
  CKwSysCtrlFace* face = DefaultFace();
  std::set<int> filled;
  for (const BitmapCase& c : kBitmapSlots) {
    for (int slot = c.first; slot <= c.last; ++slot) {
      SCOPED_TRACE(slot);
      SIZE size = BitmapSize(face->hBitmap[slot]);
      EXPECT_EQ(c.width, size.cx);
      EXPECT_EQ(c.height, size.cy);
      filled.insert(slot);
    }
  }
  // Slots 58 and 59 name the scroll-bar track, which only the reader carries.
  for (int slot = 0; slot < KW_FACE_BITMAPS; ++slot) {
    // What the table lists was checked above, so a slot newly filled by the face fails here until
    // it gets a row in kBitmapSlots.
    if (filled.count(slot)) continue;
    EXPECT_EQ(nullptr, face->hBitmap[slot]) << slot;
  }
  // Slots sharing a resource name own separate bitmaps (each is deleted with the face).
  EXPECT_NE(face->hBitmap[1], face->hBitmap[4]);
  EXPECT_NE(face->hBitmap[64], face->hBitmap[66]);
}

TEST(SkinFace, CaptionButtonSizeIsTheCloseBoxPlusFourInHeight) {
  CKwSysCtrlFace* face = DefaultFace();
  EXPECT_EQ(18, face->sizeCaptionButton.cx);
  EXPECT_EQ(22, face->sizeCaptionButton.cy);
}

// An index above 255 falls back to slot 0, not to the last slot: 256 and 1000 both read
// hBitmap[0], while 255 still reads its own entry.
TEST(SkinFace, BitmapReadsClampSlotsAboveTheTable) {
  CKwSysCtrlFace* face = DefaultFace();
  EXPECT_EQ(face->hBitmap[0], GetCurrentFaceBitmap(256));
  EXPECT_EQ(face->hBitmap[0], GetCurrentFaceBitmap(1000));
  EXPECT_EQ(face->hBitmap[255], GetCurrentFaceBitmap(255));
  EXPECT_EQ(face->hBitmap[16], GetCurrentFaceBitmap(16));
  EXPECT_EQ(face->hBitmap[16], GetFaceBitmap(face, 16));
}

TEST(SkinFace, LoadSkinBitmapFindsNamesWithoutRegardToCase) {
  InitSkinFaces();
  HBITMAP upper = LoadSkinBitmap(L"IDB_TOOLBAR_LEFT");
  HBITMAP lower = LoadSkinBitmap(L"idb_toolbar_left");
  EXPECT_EQ(7, BitmapSize(upper).cx);
  EXPECT_EQ(7, BitmapSize(lower).cx);
  EXPECT_EQ(nullptr, LoadSkinBitmap(L"IDB_NO_SUCH_BITMAP"));
  // Each successful load hands the caller a bitmap of its own to delete; the face does not track
  // these.
  DeleteObject(upper);
  DeleteObject(lower);
}

TEST(SkinFace, RegisteredResourceModulesAreSearchedBeforeTheProgram) {
  InitSkinFaces();
  // A module without the name: the search goes on to the program's resources.
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  KwResourceModules().SetAt(kernel, kernel);
  HBITMAP bitmap = LoadSkinBitmap(L"IDB_MENU_SELECT");
  // The registry is shared by the whole process, so it is emptied before the checks and later
  // loads don't search this module.
  KwResourceModules().RemoveAll();
  EXPECT_EQ(23, BitmapSize(bitmap).cy);
  DeleteObject(bitmap);
}

TEST(SkinFaceWindows, AttachingAgainLeavesOneEntryAtTheEnd) {
  CKwSysCtrlFace* face = DefaultFace();
  // The default face is shared by the tests, so its window list is cleared before indexes are
  // compared.
  face->arrWindows.RemoveAll();
  EXPECT_EQ(0, AttachWindowToFace(face, Window(0)));
  EXPECT_EQ(1, AttachWindowToFace(face, Window(1)));
  // The return value is the window's index after attaching. Window(0) leaves index 0, Window(1)
  // slides down to 0, and Window(0) is appended at 1.
  EXPECT_EQ(1, AttachWindowToFace(face, Window(0)));
  ASSERT_EQ(2, face->arrWindows.GetSize());
  EXPECT_EQ(Window(1), face->arrWindows[0]);
  EXPECT_EQ(Window(0), face->arrWindows[1]);
  face->arrWindows.RemoveAll();
}

TEST(SkinFaceWindows, AttachingToAnotherFaceOfTheListMovesTheWindow) {
  CKwSysCtrlFace* face = DefaultFace();
  face->arrWindows.RemoveAll();
  {
    CKwSysCtrlFace second;   // joins the face list as element 1 and leaves it when destroyed
    ASSERT_EQ(2, KwFaceList().GetSize());
    EXPECT_EQ(face, GetDefaultFace());
    AttachWindowToFace(face, Window(2));
    // Attaching searches the other faces of the list too: the window leaves the first face and
    // lands at index 0 of the second.
    EXPECT_EQ(0, AttachWindowToFace(&second, Window(2)));
    EXPECT_EQ(0, face->arrWindows.GetSize());
    EXPECT_EQ(0, DetachWindowFromFace(&second, Window(2)));
    EXPECT_EQ(0, second.arrWindows.GetSize());
  }
  EXPECT_EQ(1, KwFaceList().GetSize());
}

TEST(SkinFaceWindows, DetachRemovesTheLastOccurrenceOrReportsMinusOne) {
  CKwSysCtrlFace* face = DefaultFace();
  face->arrWindows.RemoveAll();
  EXPECT_EQ(-1, DetachWindowFromFace(face, Window(3)));
  // Add is used directly because AttachWindowToFace would remove the earlier entry and never leave
  // a duplicate.
  face->arrWindows.Add(Window(3));
  face->arrWindows.Add(Window(4));
  face->arrWindows.Add(Window(3));
  // The search runs from the end, so of the entries at 0 and 2 the one at 2 goes, and its former
  // index is returned.
  EXPECT_EQ(2, DetachWindowFromFace(face, Window(3)));
  ASSERT_EQ(2, face->arrWindows.GetSize());
  EXPECT_EQ(Window(3), face->arrWindows[0]);
  EXPECT_EQ(Window(4), face->arrWindows[1]);
  EXPECT_EQ(-1, DetachWindowFromFace(face, Window(5)));
  EXPECT_EQ(2, face->arrWindows.GetSize());
  EXPECT_EQ(-1, DetachWindowFromFace(nullptr, Window(3)));
  face->arrWindows.RemoveAll();
}

TEST(SkinFaceWindows, AttachingToNoFaceOnlyDetaches) {
  CKwSysCtrlFace* face = DefaultFace();
  face->arrWindows.RemoveAll();
  AttachWindowToFace(face, Window(6));
  // With no target face there is no index to return, hence -1, yet the window is still taken off
  // the face that held it.
  EXPECT_EQ(-1, AttachWindowToFace(nullptr, Window(6)));
  EXPECT_EQ(0, face->arrWindows.GetSize());
}

namespace {
// The callback receives only the face, so what it saw is passed to the test through these globals.
CKwSysCtrlFace* g_createdFace = nullptr;
int g_createdCalls = 0;
int RecordCreatedFace(CKwSysCtrlFace* face) {
  g_createdFace = face;
  ++g_createdCalls;
  return 0;
}
}  // namespace

// A face built while the face list is empty loads the default tables, tells the registered
// callbacks, and frees its fonts and bitmaps when it is destroyed.
TEST(SkinFaceLifecycle, FirstFaceLoadsCallsBackAndFreesItsObjects) {
  EmptyFaceList empty;
  KwFaceCreatedCallbacks().Add(nullptr);   // empty entries are passed over
  KwFaceCreatedCallbacks().Add(&RecordCreatedFace);
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  {
    CKwSysCtrlFace face;
    EXPECT_EQ(&face, g_createdFace);
    EXPECT_EQ(1, g_createdCalls);
    EXPECT_EQ(&face, GetDefaultFace());
    EXPECT_EQ(0xF6E0CFu, face.crColor[IDS_COLOR_DLG]);
    // The handles are copied out because the face's own arrays are gone once the block ends.
    font = face.hFont[4];
    bitmap = face.hBitmap[64];
    EXPECT_EQ(OBJ_FONT, static_cast<int>(GetObjectType(font)));
    EXPECT_EQ(OBJ_BITMAP, static_cast<int>(GetObjectType(bitmap)));
  }
  // Without this, faces built by later tests would still call RecordCreatedFace.
  KwFaceCreatedCallbacks().RemoveAll();
  EXPECT_EQ(0, KwFaceList().GetSize());
  // GetObjectType returns 0 for a handle that no longer names a GDI object, which shows the
  // destructor deleted both.
  EXPECT_EQ(0u, GetObjectType(font));
  EXPECT_EQ(0u, GetObjectType(bitmap));
}
