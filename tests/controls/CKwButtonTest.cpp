// The skinned button: style rules, dialog buttons taken over with their named images, state
// pixels, and the messages of clicks, check state, radio groups, repeat and hover.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "controls/CKwButton.h"
#include "controls/CLogButton.h"
#include "controls/KwMessages.h"
#include "tests/controls/ButtonTestSupport.h"
#include "tests/controls/Screenshot.h"
#include "tests/controls/TestCanvas.h"
#include "tests/controls/TestDictionary.h"
#include "tests/HangBound.h"
#include "tests/SamplesDir.h"

using namespace NS_KwWinCtrl;

namespace {

// COLORREF stores blue in the high byte and red in the low one, so 0x64554D is RGB(77, 85, 100).
// The pixel tests expect this colour in the middle of each edge of a drawn push button.
constexpr COLORREF kUnderlay = 0x64554D;
// The interior colour expected where a face has no background bitmap, RGB(115, 146, 189).
constexpr COLORREF kButtonFill = 0xBD9273;

// A button that counts its paintings.
class CountingButton : public CKwButton {
 public:
  // Keeps growing for the life of the object, including the first paint, so tests compare it with
  // a value saved just before the step under test.
  int draws = 0;
  void DrawItem(LPDRAWITEMSTRUCT item) override {
    ++draws;
    CKwButton::DrawItem(item);
  }
};

// A face with the current face's colours and no bitmaps or fonts.
struct BareFace {
  // Only the colour table is copied into it; whatever else the face holds stays as its constructor
  // left it. Tests declare it before the buttons that use it, so that it is destroyed after them.
  CKwSysCtrlFace face;
  // Reads through GetDefaultFace(), so the tests call InitSkinFaces() before they build one.
  BareFace() { std::memcpy(face.crColor, GetDefaultFace()->crColor, sizeof(face.crColor)); }
};

SIZE ImageListSize(CKwButton& button) {
  int cx = 0, cy = 0;
  ImageList_GetIconSize(button.GetImageList().m_hImageList, &cx, &cy);
  return SIZE{cx, cy};
}

// Draws one image of the button's list at the canvas origin and samples (2, 2), a point just
// inside the corner. One pixel is enough to tell images apart by colour, not to check their whole
// content.
COLORREF ImagePixel(CKwButton& button, int image) {
  Canvas canvas(30, 30);
  ImageList_Draw(button.GetImageList().m_hImageList, image, canvas.hdc(), 0, 0, ILD_NORMAL);
  return canvas.At(2, 2);
}

}  // namespace

// Each row runs both conversions in a chain: the asked style becomes the logical one, and that
// becomes the style of the real window. Alignment defaults to BS_VCENTER only when no vertical bit
// was given, and BS_BITMAP widens to the whole range 0xFF0. The window style swaps the type in the
// low four bits for BS_OWNERDRAW and drops the 0xFF0 bits, while BS_FLAT, BS_PUSHLIKE,
// BS_MULTILINE and WS_TABSTOP pass through.
TEST(ButtonStyle, NormalisationWidensImagesAndCentresVertically) {
  struct Case {
    DWORD asked, logical, window;
  } cases[] = {
      {BS_PUSHBUTTON, BS_VCENTER, BS_OWNERDRAW},
      {BS_OWNERDRAW | BS_TOP, BS_TOP, BS_OWNERDRAW},
      {BS_AUTOCHECKBOX | BS_BOTTOM | BS_FLAT, BS_AUTOCHECKBOX | BS_BOTTOM | BS_FLAT, BS_FLAT | BS_OWNERDRAW},
      {BS_PUSHBUTTON | BS_BITMAP, 0xFF0, BS_OWNERDRAW},
      {BS_AUTORADIOBUTTON | BS_PUSHLIKE | WS_TABSTOP, BS_AUTORADIOBUTTON | BS_PUSHLIKE | BS_VCENTER | WS_TABSTOP,
       BS_PUSHLIKE | BS_OWNERDRAW | WS_TABSTOP},
      {BS_CHECKBOX | BS_LEFTTEXT | BS_MULTILINE, BS_CHECKBOX | BS_LEFTTEXT | BS_MULTILINE | BS_VCENTER,
       BS_MULTILINE | BS_OWNERDRAW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.asked);
    EXPECT_EQ(c.logical, NormalizeButtonStyle(c.asked));
    // The second conversion takes the normalised style, not the asked one, so a mistake in the
    // first can show up in both checks.
    EXPECT_EQ(c.window, OwnerDrawButtonStyle(NormalizeButtonStyle(c.asked)));
  }
}

// Images are ordered normal, pressed, focus, disabled, with four added when checked. Pressed wins
// over focus, and focus over disabled: focus and disabled together on a checked button give 4 + 2
// = 6, disabled alone 4 + 3 = 7. ODS_DEFAULT has no image of its own and gives 0.
TEST(ButtonStyle, StateIndexAndImageAlignment) {
  EXPECT_EQ(0, ButtonStateIndex(ODS_DEFAULT, FALSE));
  EXPECT_EQ(1, ButtonStateIndex(ODS_SELECTED | ODS_FOCUS | ODS_DISABLED, FALSE));
  EXPECT_EQ(6, ButtonStateIndex(ODS_FOCUS | ODS_DISABLED, TRUE));
  EXPECT_EQ(7, ButtonStateIndex(ODS_DISABLED, TRUE));
  // The bounds are 51 x 31 and the image 20 x 16, so centring has odd remainders to round down: x
  // = 10 + 31 / 2 = 25 and y = 20 + 15 / 2 = 27. Right and bottom subtract the image size from the
  // far edges: 61 - 20 = 41 and 51 - 16 = 35.
  const RECT bounds = {10, 20, 61, 51};
  struct Case {
    DWORD style;
    RECT placed;
  } cases[] = {
      {BS_CENTER | BS_VCENTER, {25, 27, 45, 43}},
      {BS_RIGHT | BS_BOTTOM, {41, 35, 61, 51}},
      {BS_LEFT | BS_TOP, {10, 20, 30, 36}},
  };
  for (const Case& c : cases) {
    const RECT placed = AlignImageRect(c.style, bounds, SIZE{20, 16});
    EXPECT_TRUE(::EqualRect(&placed, &c.placed)) << std::hex << c.style;
  }
}

// The answers depend on more than one bit. BS_FLAT counts only together with the push look, so a
// plain flat check box is not flat but a BS_PUSHLIKE one is. BS_BITMAP makes a push button
// image-only unless its id is IDOK. A group box answers no to every question.
TEST(ButtonStyle, TestsOfTheLogicalStyle) {
  InitSkinFaces();
  ButtonParent parent;
  struct Case {
    DWORD style;
    UINT id;
    BOOL check, radio, imageOnly, pushLook, flat, glyphOnly;
  } cases[] = {
      {BS_DEFPUSHBUTTON | BS_FLAT, 100, 0, 0, 0, 1, 1, 0},
      {BS_PUSHBUTTON | BS_BITMAP, 100, 0, 0, 1, 0, 0, 0},
      {BS_PUSHBUTTON | BS_BITMAP, IDOK, 0, 0, 0, 1, 0, 0},
      {BS_AUTOCHECKBOX | BS_FLAT, 100, 1, 0, 0, 0, 0, 0},
      {BS_CHECKBOX | BS_PUSHLIKE | BS_FLAT, 100, 1, 0, 0, 1, 1, 0},
      {BS_RADIOBUTTON | BS_CENTER | BS_VCENTER, 100, 0, 1, 0, 0, 0, 1},
      // Widened to all of 0xFF0 it is centred both ways, so it draws no caption.
      {BS_AUTORADIOBUTTON | BS_ICON, IDCANCEL, 0, 1, 0, 0, 0, 1},
      {BS_GROUPBOX | BS_FLAT, 100, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.style << " id " << std::dec << c.id);
    CKwButton button;
    // The keep-size bit holds the window at 40 x 20, so that creating the check and radio rows
    // does not shrink them to their glyph.
    ASSERT_TRUE(button.Create(L"x", WS_CHILD | KWBS_KEEPSIZE | c.style, CRect(0, 0, 40, 20), &parent, c.id));
    EXPECT_EQ(c.check, button.IsCheckBox());
    EXPECT_EQ(c.radio, button.IsRadioButton());
    EXPECT_EQ(c.imageOnly, button.IsImageOnly());
    EXPECT_EQ(c.pushLook, button.IsPushButtonLook());
    EXPECT_EQ(c.flat, button.IsFlat());
    EXPECT_EQ(c.glyphOnly, button.IsGlyphOnly());
  }
}

TEST(ButtonImages, BitmapDialogButtonTakesItsStateImagesAndShrinksToThem) {
  InitSkinFaces();
  ButtonParent parent;
  HWND item = parent.AddNativeButton(L"BTNTEST", BS_PUSHBUTTON | BS_BITMAP | BS_CENTER | BS_VCENTER,
                                     CRect(10, 10, 61, 41), 300);
  // Allocated with new because an object attached by SkinDlgItem() is deleted when its window is
  // destroyed; a local variable would be destroyed twice.
  CKwButton* button = new CKwButton;
  // SkinDlgItem() returns 1 when it attached this object to the control, and 0 when the control
  // was already skinned. The assertion guards the reads below, which need the attached window.
  ASSERT_EQ(1, CKwButton::SkinDlgItem(&parent, 300, button));
  ASSERT_EQ(8, button->GetImageList().GetImageCount());
  EXPECT_EQ(nullptr, button->GetFace());
  const COLORREF up = RGB(255, 0, 0), down = RGB(0, 160, 0);
  // In the order of ButtonStateIndex(): the four unchecked states, then the four checked ones.
  // Unchecked focus and disabled show the normal image, and the whole checked half shows the
  // pressed one.
  const COLORREF expected[8] = {up, down, up, up, down, down, down, down};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], ImagePixel(*button, i)) << "image " << i;
  // Centred both ways in its old 51 x 31 rectangle.
  CRect placed;
  ::GetWindowRect(item, &placed);
  ::MapWindowPoints(nullptr, parent.GetSafeHwnd(), reinterpret_cast<POINT*>(&placed), 2);
  // The old rectangle starts at (10, 10), so the 20 x 16 image lands at 10 + 31 / 2 = 25 and 10 +
  // 15 / 2 = 17, and ends at 45, 33.
  EXPECT_EQ(CRect(25, 17, 45, 33), placed);
  // Only the image is drawn: no caption over it, no skin background around it.
  Canvas canvas(20, 16);
  DrawState(*button, canvas, ODS_SELECTED);
  // All 320 pixels must have the pressed colour; a caption, frame or focus mark drawn over the
  // image would lower the count.
  EXPECT_EQ(20 * 16, canvas.Count(down, 0, 0, 20, 16));
  ::DestroyWindow(item);  // the skin-made object deletes itself
}

// The caption alone leads to the images here, through the second naming scheme that the lookup
// tries. All eight states share one blue picture, so a single image is enough to fill the list.
TEST(ButtonImages, SecondPassFindsTheIdbBtnName) {
  InitSkinFaces();
  ButtonParent parent;
  HWND item = parent.AddNativeButton(L"PLAIN", BS_PUSHBUTTON | BS_BITMAP | BS_TOP, CRect(0, 0, 50, 50), 301);
  CKwButton* button = new CKwButton;
  ASSERT_EQ(1, CKwButton::SkinDlgItem(&parent, 301, button));
  ASSERT_EQ(8, button->GetImageList().GetImageCount());
  // The extra parentheses keep the comma inside SIZE{18, 14} from being read as a separator of
  // macro arguments.
  EXPECT_EQ((SIZE{18, 14}.cx), ImageListSize(*button).cx);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(RGB(0, 0, 255), ImagePixel(*button, i)) << "image " << i;
  // Without any "U" bitmap nothing is built, and the button keeps its size.
  EXPECT_FALSE(button->LoadImagesByName(L"NOSUCHBUTTON"));
  // The list built a few lines earlier must be gone as well: a failed load does not leave the old
  // images in place.
  EXPECT_EQ(nullptr, button->GetImageList().GetSafeHandle());
  ::DestroyWindow(item);
}

// The caption BTNTEST has bitmaps, as the test above shows, yet the id IDOK keeps them from being
// used. The button therefore stays at 60 x 24 and is painted as an ordinary skinned push button.
TEST(ButtonImages, OkWithBitmapStyleKeepsBackgroundAndCaption) {
  InitSkinFaces();
  ButtonParent parent;
  parent.AddNativeButton(L"BTNTEST", BS_PUSHBUTTON | BS_BITMAP, CRect(0, 0, 60, 24), IDOK);
  CKwButton* button = new CKwButton;
  ASSERT_EQ(1, CKwButton::SkinDlgItem(&parent, IDOK, button));
  EXPECT_FALSE(button->IsImageOnly());
  EXPECT_EQ(nullptr, button->GetImageList().GetSafeHandle());
  CRect client;
  button->GetClientRect(&client);
  EXPECT_EQ(CRect(0, 0, 60, 24), client);
  // Must be in place before the drawing, because the caption is found by counting pixels of
  // exactly the text colour, and blended glyph edges would not match.
  CrispFaceFont crisp;
  Canvas canvas(60, 24);
  DrawState(*button, canvas, 0);
  EXPECT_EQ(kUnderlay, canvas.At(30, 0));
  // Looks two pixels inside the edges, so the outline cannot be counted as text.
  EXPECT_LT(0, canvas.Count(GetDefaultFace()->crColor[IDS_COLOR_NORMALTEXT], 2, 2, 58, 22));
}

// The second call finds a skinned control, returns 0 and leaves its argument without a window,
// which is why that argument can be a local object. The object attached first keeps the control.
TEST(ButtonImages, ReSkinningAButtonRefreshesItInPlace) {
  InitSkinFaces();
  ButtonParent parent;
  parent.AddNativeButton(L"Go", BS_AUTOCHECKBOX, CRect(0, 0, 60, 24), 302);
  CKwButton* button = new CKwButton;
  ASSERT_EQ(1, CKwButton::SkinDlgItem(&parent, 302, button));
  CKwButton second;
  EXPECT_EQ(0, CKwButton::SkinDlgItem(&parent, 302, &second));
  EXPECT_EQ(nullptr, second.GetSafeHwnd());
  EXPECT_EQ(GetDefaultFace(), button->GetFace());
  // The real window has the type BS_OWNERDRAW by now. Had the second pass taken the type from the
  // window again, the check box would have turned into a push button.
  EXPECT_EQ(static_cast<DWORD>(BS_AUTOCHECKBOX), button->GetLogicalStyle() & 0xF);
}

TEST(ButtonPixels, PushStatesFromTheSkinBackgroundsInARoundedOutline) {
  InitSkinFaces();
  ButtonParent parent;
  CKwSysCtrlFace* face = GetDefaultFace();
  // Both types go through the same checks: the outline touches the middle of the top, left and
  // right edges in every state but leaves the corner pixel alone.
  for (DWORD type : {BS_PUSHBUTTON, BS_DEFPUSHBUTTON}) {
    CKwButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | type, CRect(0, 0, 60, 24), &parent, 100));
    for (UINT state : {0u, static_cast<UINT>(ODS_SELECTED), static_cast<UINT>(ODS_FOCUS),
                       static_cast<UINT>(ODS_DISABLED)}) {
      SCOPED_TRACE(testing::Message() << "type " << type << " state " << state);
      Canvas canvas(60, 24);
      DrawState(button, canvas, state);
      EXPECT_EQ(kUnderlay, canvas.At(30, 0));
      EXPECT_EQ(kUnderlay, canvas.At(0, 12));
      EXPECT_EQ(kUnderlay, canvas.At(59, 12));
      EXPECT_NE(kUnderlay, canvas.At(0, 0));  // the 5 x 5 corner is rounded off
      // The centre must not be the plain button colour, which shows that a background bitmap was
      // painted rather than the fill used without one.
      EXPECT_NE(face->crColor[IDS_COLOR_BTN], canvas.At(30, 12));
    }
  }
  // A default button looks exactly like any other.
  CKwButton push, byDefault;
  ASSERT_TRUE(push.Create(L"OK", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 60, 24), &parent, 101));
  ASSERT_TRUE(byDefault.Create(L"OK", WS_CHILD | BS_DEFPUSHBUTTON, CRect(0, 0, 60, 24), &parent, 102));
  Canvas a(60, 24), b(60, 24);
  // Drawn with focus, and with captions, so that a special look for the default button would show
  // in either.
  DrawState(push, a, ODS_FOCUS);
  DrawState(byDefault, b, ODS_FOCUS);
  // ASSERT stops at the first differing pixel and names it, instead of reporting up to 1440
  // failures.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
}

TEST(ButtonPixels, SkinBackgroundStaysInPlaceInAMovedViewport) {
  InitSkinFaces();
  ButtonParent parent;
  CKwButton push;
  ASSERT_TRUE(push.Create(L"", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 60, 24), &parent, 100));
  // The second canvas leaves room for the shift: 13 + 60 = 73 of 80 pixels across and 7 + 24 = 31
  // of 34 down.
  Canvas plain(60, 24), moved(80, 34);
  DrawState(push, plain, 0);
  // A parent printing its children draws each one with its viewport moved to the child.
  ::SetViewportOrgEx(moved.hdc(), 13, 7, nullptr);
  DrawState(push, moved, 0);
  ::SetViewportOrgEx(moved.hdc(), 0, 0, nullptr);
  // With the origin back at the corner, button pixel (x, y) is at (x + 13, y + 7). Background
  // drawing that ignored the viewport would land in the wrong place and fail here.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 60; ++x) ASSERT_EQ(plain.At(x, y), moved.At(x + 13, y + 7)) << x << "," << y;
}

TEST(ButtonPixels, WithoutBackgroundsAFillAndAStateFrameFlatOnlyWhenHovered) {
  InitSkinFaces();
  BareFace bare;
  ButtonParent parent;
  parent.ShowActive();
  const COLORREF* c = bare.face.crColor;
  CKwButton plain, flat;
  ASSERT_TRUE(plain.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &parent, 100));
  ASSERT_TRUE(flat.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_FLAT, CRect(50, 0, 90, 20), &parent, 101));
  // The face now has colours only, so the painting must fall back to a fill and drawn frames.
  plain.SetFace(&bare.face, FALSE);
  flat.SetFace(&bare.face, FALSE);
  Canvas canvas(40, 20);
  DrawState(plain, canvas, 0);
  EXPECT_EQ(kButtonFill, canvas.At(20, 10));
  // Two rings of one pixel each: the outline at (0, 0), then the raised edge at (1, 1) and, from
  // the other side, (38, 18) in the 40 x 20 button.
  EXPECT_EQ(kUnderlay, canvas.At(0, 0));
  EXPECT_EQ(c[IDS_COLOR_BTN_TOPLEFT], canvas.At(1, 1));
  EXPECT_EQ(c[IDS_COLOR_BTN_BOTTOMRIGHT], canvas.At(38, 18));
  DrawState(plain, canvas, ODS_SELECTED);
  EXPECT_EQ(c[IDS_COLOR_BTNSELECT], canvas.At(20, 10));
  // Pressing swaps the rings: the edge colour moves to the outside and the outline colour to (1,
  // 1).
  EXPECT_EQ(c[IDS_COLOR_BTN_BOTTOMRIGHT], canvas.At(0, 0));
  EXPECT_EQ(kUnderlay, canvas.At(1, 1));

  // Without the mouse over it a flat button has a single thin frame, so the fill already begins at
  // (1, 1).
  DrawState(flat, canvas, 0);
  EXPECT_EQ(c[IDS_COLOR_TOPLEFT], canvas.At(0, 0));
  EXPECT_EQ(kButtonFill, canvas.At(1, 1));
  // Coordinates are relative to the button, and (5, 5) is inside it. Hovering gives the flat
  // button the two rings of an ordinary one, and takes the mouse capture that the test releases at
  // its end.
  flat.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  ASSERT_TRUE(flat.IsHovering());
  DrawState(flat, canvas, 0);
  EXPECT_EQ(kUnderlay, canvas.At(0, 0));
  EXPECT_EQ(c[IDS_COLOR_BTN_TOPLEFT], canvas.At(1, 1));
  ::ReleaseCapture();
}

TEST(ButtonMessages, ChecksToggleAndTheParentStillHearsTheClick) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  // BS_CHECKBOX and BS_RADIOBUTTON change state on a click too, although in the system's own
  // control those two types leave that to the parent. A checked radio button stays checked, and a
  // push button never becomes checked.
  struct Case {
    DWORD type;
    int checkedBefore, checkedAfter;
  } cases[] = {
      {BS_AUTOCHECKBOX, 1, 0},
      {BS_AUTOCHECKBOX, 0, 1},
      {BS_CHECKBOX, 0, 1},
      {BS_RADIOBUTTON, 0, 1},
      {BS_AUTORADIOBUTTON, 1, 1},
      {BS_PUSHBUTTON, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " checked " << c.checkedBefore);
    CKwButton button;
    ASSERT_TRUE(button.Create(L"Box", WS_CHILD | WS_VISIBLE | c.type, CRect(0, 0, 80, 20), &parent, 200));
    button.SendMessage(BM_SETCHECK, c.checkedBefore, 1);
    // Cleared after the state is set up, so only notifications of the click are counted.
    parent.commands.clear();
    // BM_CLICK simulates a full press and release. The system documents that it may fail in an
    // inactive dialog, hence ShowActive() beforehand.
    button.SendMessage(BM_CLICK, 0, 0);
    EXPECT_EQ(c.checkedAfter, button.SendMessage(BM_GETCHECK, 0, 0));
    EXPECT_EQ(1, parent.Count(200, BN_CLICKED));
    EXPECT_EQ(1, parent.Count(200, BN_PUSHED));
    EXPECT_EQ(1, parent.Count(200, BN_UNPUSHED));
    // Frees id 200 and its place in the parent before the next row creates a button with the same
    // id.
    button.DestroyWindow();
  }
}

// WS_GROUP on the first radio button and on the one after the third marks where the group begins
// and ends. Clearing the other buttons must stay within these bounds.
TEST(ButtonMessages, AutoRadioGroupAndItsWalk) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  CKwButton radios[3];
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(radios[i].Create(L"R", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0),
                                 CRect(0, 20 * i, 80, 20 * i + 20), &parent, 210 + i));
  CKwButton after;  // starts the next group
  ASSERT_TRUE(after.Create(L"A", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON, CRect(0, 60, 80, 80), &parent, 220));
  // Checked from the start, so its 1 in every expected vector shows that no walk ran into the next
  // group.
  after.SendMessage(BM_SETCHECK, 1, 1);
  auto checks = [&] {
    return std::vector<LRESULT>{radios[0].SendMessage(BM_GETCHECK, 0, 0), radios[1].SendMessage(BM_GETCHECK, 0, 0),
                                radios[2].SendMessage(BM_GETCHECK, 0, 0), after.SendMessage(BM_GETCHECK, 0, 0)};
  };
  radios[0].SendMessage(BM_SETCHECK, 1, 1);
  radios[2].SendMessage(BM_SETCHECK, 1, 1);
  // The click has to check the middle button and clear both neighbours, one before it and one
  // after it, so the walk must wrap round the group.
  radios[1].SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ((std::vector<LRESULT>{0, 1, 0, 1}), checks());
  // Unchecking one with notification leaves the others alone.
  radios[2].SendMessage(BM_SETCHECK, 1, 1);
  // An lParam of 0 asks for notification, 1 for none. The third button was checked just before and
  // has to stay so, because only checking clears the group.
  radios[1].SendMessage(BM_SETCHECK, 0, 0);
  EXPECT_EQ((std::vector<LRESULT>{0, 0, 1, 1}), checks());
  // A walk from a disabled or hidden button ends and still clears the group.
  radios[0].EnableWindow(FALSE);
  // A walk that passes over disabled or hidden windows might not meet its starting button again,
  // and a loop waiting for that would not end.
  radios[0].SendMessage(BM_SETCHECK, 1, 0);
  EXPECT_EQ((std::vector<LRESULT>{1, 0, 0, 1}), checks());
  // Enabled again before the next button is hidden, so each obstacle is tried alone.
  radios[0].EnableWindow(TRUE);
  radios[2].ShowWindow(SW_HIDE);
  radios[2].SendMessage(BM_SETCHECK, 1, 0);
  EXPECT_EQ((std::vector<LRESULT>{0, 0, 1, 1}), checks());
}

TEST(ButtonMessages, SetCheckRepaintsAlwaysWhenNotifyingElseOnChange) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  CountingButton box;
  ASSERT_TRUE(box.Create(L"Box", WS_CHILD | WS_VISIBLE | BS_CHECKBOX | KWBS_KEEPSIZE, CRect(0, 0, 80, 20), &parent, 230));
  // Gets the pending first paint done now, so it is not counted in the first step.
  box.UpdateWindow();
  struct Step {
    WPARAM state;
    LPARAM lParam;
    int repaints;
  } steps[] = {{0, 0, 1}, {0, 1, 0}, {1, 1, 1}, {1, 1, 0}, {1, 0, 1}};
  for (const Step& s : steps) {
    const int before = box.draws;
    EXPECT_EQ(1, box.SendMessage(BM_SETCHECK, s.state, s.lParam));
    // No messages are dispatched between sending and counting, so the repaint has to happen inside
    // BM_SETCHECK itself.
    EXPECT_EQ(s.repaints, box.draws - before) << s.state << "/" << s.lParam;
  }
}

TEST(ButtonMessages, DialogCodesDoubleClickAndCreatedCheckSize) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  CKwButton box, radio, push;
  ASSERT_TRUE(box.Create(L"Box", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(0, 0, 80, 20), &parent, 240));
  ASSERT_TRUE(radio.Create(L"R", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON | KWBS_KEEPSIZE, CRect(0, 30, 80, 50), &parent, 241));
  ASSERT_TRUE(push.Create(L"P", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 60, 80, 80), &parent, 242));
  // Dialog navigation uses these codes, and the comparison is exact: an extra flag would fail it
  // as well.
  EXPECT_EQ(DLGC_BUTTON, box.SendMessage(WM_GETDLGCODE, 0, 0));
  EXPECT_EQ(DLGC_RADIOBUTTON, radio.SendMessage(WM_GETDLGCODE, 0, 0));
  // Created without the keep-size bit, a check box takes its glyph's size; with it, it keeps its own.
  CRect rect;
  box.GetWindowRect(&rect);
  EXPECT_EQ(13, rect.Width());
  EXPECT_EQ(13, rect.Height());
  radio.GetWindowRect(&rect);
  EXPECT_EQ(80, rect.Width());
  parent.commands.clear();
  // Windows sends the second press of a quick pair as a double-click message in place of a
  // button-down. It must act as a press, or every second fast click would be lost; no button-down
  // is sent here.
  push.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  push.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(1, parent.Count(242, BN_PUSHED));
  EXPECT_EQ(1, parent.Count(242, BN_CLICKED));
}

namespace {
// Globals, because the callback is a plain function that receives only the registered value. They
// outlast the test, so the test resets the count before pressing.
int g_repeats = 0;
DWORD g_repeatValue = 0;
void CALLBACK CountRepeat(DWORD value) {
  ++g_repeats;
  g_repeatValue = value;
}
}  // namespace

TEST(ButtonMessages, RepeatTicksUntilReleasedOrDisabled) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  CKwButton push;
  ASSERT_TRUE(push.Create(L"P", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &parent, 250));
  push.SetRepeatCallback(&CountRepeat, 77);
  g_repeats = 0;
  // Timed from before the press, which starts the timer.
  const DWORD start = ::GetTickCount();
  push.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  // The press itself counts as the first repeat but does not call back, so after two ticks the
  // button's count is 3 while the callback's is 2.
  EXPECT_EQ(1, push.GetRepeatCount());
  // The timer runs at its period: the ticks come, never before it.
  MSG msg;
  // Timer messages arrive only while the queue is being read, so the loop dispatches them itself
  // and sleeps at most 20 ms when there are none. One message is handled per pass, so it stops at
  // exactly two ticks, or at kHangMs if none come. The unsigned subtraction stays right when the
  // tick counter wraps.
  while (g_repeats < 2 && ::GetTickCount() - start < kHangMs) {
    if (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
    else ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  EXPECT_EQ(2, g_repeats);
  EXPECT_EQ(77u, g_repeatValue);
  EXPECT_EQ(3, push.GetRepeatCount());
  // Only a lower bound is checked, since a busy machine may deliver ticks late. Starting the clock
  // before the press keeps the measured time from coming out too short.
  EXPECT_LE(250u, ::GetTickCount() - start);
  push.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(0, push.GetRepeatCount());
  // Disabled while held: the next tick stops the timer without calling back.
  push.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  push.EnableWindow(FALSE);
  // The tick is sent by hand, so the test need not wait for the timer. The callback count stays at
  // 2 and the button's own count returns to 0.
  push.SendMessage(WM_TIMER, CKwButton::kRepeatTimer, 0);
  EXPECT_EQ(2, g_repeats);
  EXPECT_EQ(0, push.GetRepeatCount());
  ::ReleaseCapture();
}

// Hovering has already captured the mouse before the press begins, so press and release run with a
// capture that was not theirs. The parent must still hear one click, neither none nor two.
TEST(ButtonMessages, FlatHoveringButtonClicksExactlyOnce) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  CKwButton flat;
  ASSERT_TRUE(flat.Create(L"F", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_FLAT, CRect(0, 0, 80, 20), &parent, 260));
  flat.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
  ASSERT_TRUE(flat.IsHovering());
  EXPECT_EQ(flat.GetSafeHwnd(), ::GetCapture());
  parent.commands.clear();
  flat.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  flat.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  EXPECT_EQ(1, parent.Count(260, BN_CLICKED));
  ::ReleaseCapture();
}

// Each change of hover must paint exactly once and within the message itself, since nothing is
// dispatched before the counts are compared.
TEST(ButtonMessages, HoverRepaintsAtOnceOnEnteringAndLeaving) {
  InitSkinFaces();
  ButtonParent parent;
  parent.ShowActive();
  CountingButton push;
  ASSERT_TRUE(push.Create(L"P", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &parent, 265));
  push.UpdateWindow();
  int before = push.draws;
  push.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(4, 4));
  EXPECT_TRUE(push.IsHovering());
  EXPECT_EQ(push.GetSafeHwnd(), ::GetCapture());
  EXPECT_EQ(1, push.draws - before);
  before = push.draws;
  // The capture taken on entering is what brings moves outside the button to it; such a move ends
  // the hover and must give the capture back. The negative coordinates travel as 16-bit halves and
  // have to be read as signed, or -300 would become 65236.
  push.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-300, -300));
  EXPECT_FALSE(push.IsHovering());
  EXPECT_EQ(nullptr, ::GetCapture());
  EXPECT_EQ(1, push.draws - before);
}

TEST(ButtonMessages, CaptionAsksForATipAndShowsTranslated) {
  InitSkinFaces();
  // Must exist before the button is created, because translation happens during creation.
  TestDictionary dictionary(L"Save=Keep it");
  ButtonParent parent;
  CKwButton push;
  ASSERT_TRUE(push.Create(L"Save", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &parent, 270));
  ASSERT_EQ(1u, parent.tips.size());
  // The parent is asked with the original caption, not the translated one, so tips can be looked
  // up by the text of the source.
  EXPECT_EQ(L"Save", parent.tips[0].first);
  EXPECT_EQ(static_cast<CWnd*>(&push), parent.tips[0].second);
  CString caption;
  push.GetWindowText(caption);
  EXPECT_EQ(CString(L"Keep it"), caption);
  // The dialog value is asked for at creation and kept.
  push.SendMessage(WM_KWSKIN_SETVALUE, 9, 0);
  EXPECT_EQ(9, push.SendMessage(WM_KWSKIN_GETVALUE, 0, 0));
}

TEST(ButtonMessages, SetFaceMessageReturnsThePreviousFace) {
  InitSkinFaces();
  BareFace bare;
  ButtonParent parent;
  CKwButton push;
  ASSERT_TRUE(push.Create(L"P", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 80, 20), &parent, 280));
  // The new face travels in lParam and the old one is the result. A freshly created button reports
  // 0, meaning it had no face set.
  EXPECT_EQ(0, push.SendMessage(WM_KWSKIN_SETFACE, FALSE, reinterpret_cast<LPARAM>(&bare.face)));
  EXPECT_EQ(reinterpret_cast<LRESULT>(&bare.face), push.SendMessage(WM_KWSKIN_SETFACE, FALSE, 0));
  // After the face is taken away its window array must be empty again, so the face holds no entry
  // for a button that no longer uses it.
  EXPECT_EQ(0, bare.face.arrWindows.GetSize());
}

// A sheet of every button kind (rows) in the normal, pressed, focus (hover) and disabled states
// (columns): each state paints and looks apart where a user tells them apart, and check boxes and
// radio buttons write their caption beside the box in the state's colour. With
// PAGORA_SAMPLES_DIR set the sheet is left there for a person to look at.
TEST(ButtonSamples, SheetOfEveryKindInEveryState) {
  InitSkinFaces();
  CrispFaceFont crisp;
  ButtonParent parent;
  parent.ShowActive();
  CKwButton push, byDefault, flat, check, checked, radio, radioOn, image;
  // Created without WS_VISIBLE: the sheet calls DrawItem() directly, so no window needs to be on
  // screen.
  push.Create(L"Push", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &parent, 101);
  byDefault.Create(L"Default", WS_CHILD | BS_DEFPUSHBUTTON, CRect(0, 0, 80, 24), &parent, 102);
  flat.Create(L"Flat", WS_CHILD | BS_PUSHBUTTON | BS_FLAT, CRect(0, 0, 80, 24), &parent, 103);
  // Keep-size leaves room for the caption; without it the window would shrink to the 13 pixel
  // glyph.
  check.Create(L"Check", WS_CHILD | BS_AUTOCHECKBOX | KWBS_KEEPSIZE, CRect(0, 0, 80, 24), &parent, 104);
  checked.Create(L"Checked", WS_CHILD | BS_AUTOCHECKBOX | KWBS_KEEPSIZE, CRect(0, 0, 80, 24), &parent, 105);
  radio.Create(L"Radio", WS_CHILD | BS_RADIOBUTTON | KWBS_KEEPSIZE, CRect(0, 0, 80, 24), &parent, 106);
  radioOn.Create(L"Radio on", WS_CHILD | BS_RADIOBUTTON | KWBS_KEEPSIZE, CRect(0, 0, 80, 24), &parent, 107);
  image.Create(L"BTNTEST", WS_CHILD | BS_PUSHBUTTON | BS_BITMAP, CRect(0, 0, 80, 24), &parent, 108);
  checked.SetCheckState(1, FALSE);
  radioOn.SetCheckState(1, FALSE);
  CKwTransButton trans;
  trans.SubclassWindow(parent.AddNativeButton(L"Trans", BS_PUSHBUTTON, CRect(0, 0, 80, 24), 110));
  trans.m_hBitmapU = ::LoadBitmapW(::GetModuleHandleW(nullptr), L"IDB_BTN_BACKBMPU");
  trans.m_hBitmapD = ::LoadBitmapW(::GetModuleHandleW(nullptr), L"IDB_BTN_BACKBMPD");
  trans.m_hBitmapF = ::LoadBitmapW(::GetModuleHandleW(nullptr), L"IDB_BTN_BACKBMPF");
  trans.m_hBitmapX = ::LoadBitmapW(::GetModuleHandleW(nullptr), L"IDB_BTN_BACKBMPX");
  CPlayButton play[10];
  for (int i = 0; i < 10; ++i) {
    play[i].SubclassWindow(parent.AddNativeButton(L"", BS_PUSHBUTTON, CRect(0, 0, 40, 24), 120 + i));
    play[i].m_nGlyph = i;
  }
  // The position in this vector is the row on the sheet, and the lookups below depend on it. Nine
  // buttons and ten CPlayButton objects make 19 rows, so the sheet is 360 x 570 pixels.
  std::vector<CButton*> rows = {&push, &byDefault, &flat, &check, &checked, &radio, &radioOn, &image, &trans};
  for (CPlayButton& p : play) rows.push_back(&p);
  // Each column number is also the index into states, so the two lists must keep the same order.
  enum Column { kNormal, kPressed, kFocus, kDisabled };
  const UINT states[4] = {0, ODS_SELECTED, ODS_FOCUS, ODS_DISABLED};
  const int cellWidth = 90, cellHeight = 30, left = 4, top = 3;
  Canvas sheet(cellWidth * 4, cellHeight * static_cast<int>(rows.size()));
  // Moving the viewport lets each button draw at its own (0, 0). The focus cell of the first check
  // box, row 3 and column 2, starts at 2 * 90 + 4 = 184 across and 3 * 30 + 3 = 93 down.
  for (size_t row = 0; row < rows.size(); ++row)
    for (int column = 0; column < 4; ++column) {
      ::SetViewportOrgEx(sheet.hdc(), column * cellWidth + left, static_cast<int>(row) * cellHeight + top, nullptr);
      DRAWITEMSTRUCT item = {};
      item.CtlType = ODT_BUTTON;
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = states[column];
      item.hwndItem = rows[row]->GetSafeHwnd();
      item.hDC = sheet.hdc();
      ::GetClientRect(item.hwndItem, &item.rcItem);
      rows[row]->DrawItem(&item);
    }
  ::SetViewportOrgEx(sheet.hdc(), 0, 0, nullptr);
  if (!SamplesDir().empty()) {
    EXPECT_TRUE(SaveDcArea(sheet.hdc(), {0, 0, sheet.width(), sheet.height()}, SamplesDir() + L"buttons-sheet.bmp"));
  }

  // Parts of a cell (button coordinates): the pixels, to compare, and the count of one colour.
  auto pixels = [&](CButton* button, int column, RECT part) {
    const int row = static_cast<int>(std::find(rows.begin(), rows.end(), button) - rows.begin());
    std::vector<COLORREF> found;
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        found.push_back(sheet.At(column * cellWidth + left + x, row * cellHeight + top + y));
    return found;
  };
  auto count = [&](CButton* button, int column, RECT part, COLORREF colour) {
    const std::vector<COLORREF> found = pixels(button, column, part);
    return static_cast<int>(std::count(found.begin(), found.end(), colour));
  };
  // Asked from the window rather than assumed, because the kinds differ in size.
  auto whole = [](CButton* button) {
    RECT client;
    button->GetClientRect(&client);
    return client;
  };
  for (CButton* button : rows)
    for (int column = 0; column < 4; ++column) {
      const RECT all = whole(button);
      // If every pixel still had the paper colour, the cell would have been left unpainted; one
      // painted pixel is enough to pass.
      EXPECT_LT(count(button, column, all, kPaper), (all.right - all.left) * (all.bottom - all.top))
          << "row " << (std::find(rows.begin(), rows.end(), button) - rows.begin()) << " column " << column;
    }
  // Pressed differs from normal; disabled too where the kind has a look of its own for it (the
  // image buttons here have no disabled image and show their normal one).
  for (CButton* button : std::vector<CButton*>{&push, &byDefault, &flat, &image, &trans}) {
    const RECT all = whole(button);
    EXPECT_NE(pixels(button, kNormal, all), pixels(button, kPressed, all)) << button->GetDlgCtrlID();
    if (button != &image && button != &trans) {
      EXPECT_NE(pixels(button, kNormal, all), pixels(button, kDisabled, all)) << button->GetDlgCtrlID();
    }
  }
  // Compares each of the 45 pairs once, so no two glyph numbers may draw the same picture.
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j)
      EXPECT_NE(pixels(&play[i], kNormal, whole(&play[i])), pixels(&play[j], kNormal, whole(&play[j])))
          << i << " " << j;

  // The box shows the check; the caption lies right of it, in the text colour of the state.
  const RECT box = {0, 0, 16, 24}, caption = {16, 0, 80, 24};
  EXPECT_NE(pixels(&check, kNormal, box), pixels(&checked, kNormal, box));
  EXPECT_NE(pixels(&radio, kNormal, box), pixels(&radioOn, kNormal, box));
  const COLORREF* face = GetDefaultFace()->crColor;
  for (CButton* button : std::vector<CButton*>{&check, &checked, &radio, &radioOn}) {
    const int id = button->GetDlgCtrlID();
    // More than ten pixels are required, so a few stray matches do not pass for a caption.
    EXPECT_GT(count(button, kNormal, caption, face[IDS_COLOR_NORMALTEXT]), 10) << id;
    EXPECT_GT(count(button, kPressed, caption, face[IDS_COLOR_HIGHLIGHTTEXT]), 10) << id;
    EXPECT_GT(count(button, kDisabled, caption, face[IDS_COLOR_GRAYTEXT]), 10) << id;
    // The grey text must replace the normal one, not be drawn over or beside it.
    EXPECT_EQ(0, count(button, kDisabled, caption, face[IDS_COLOR_NORMALTEXT])) << id;
    // Focus adds the dotted frame around the caption.
    EXPECT_NE(pixels(button, kNormal, caption), pixels(button, kFocus, caption)) << id;
  }
}
