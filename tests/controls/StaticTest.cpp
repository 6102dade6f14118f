// The skinned static: kinds, the kept text behind the text messages, the dictionary, the dialog
// value and tool-tip requests, group boxes that cover only their band, and what each kind paints.
#include <gtest/gtest.h>

#include "controls/CKwStatic.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwMessages.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// Opens the protected kind and border flag of the skinned static to the tests and counts
// destructor calls, so a test can see an object go away together with its window.
class ProbeStatic : public CKwStatic {
 public:
  // The count runs on through the whole test program, so a test compares it with the value it read
  // beforehand, not with a fixed number.
  static int destroyed;
  ~ProbeStatic() override { ++destroyed; }
  DWORD Kind() const { return m_dwKind; }
  BOOL Border() const { return m_bBorder; }
};
int ProbeStatic::destroyed = 0;

// The rectangle holds edges in the parent's client area, not a size: {10, 10, 200, 30} makes a
// child of 190 x 20. For a child window the menu argument carries the control id.
HWND RawChild(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int id, RECT r, DWORD ex = 0) {
  return CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                         r.right - r.left, r.bottom - r.top, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// Reads the text stored with the window itself without sending WM_GETTEXT, so the skinned object
// cannot answer from its kept text. TextOf and this function may therefore differ for the same
// window.
std::wstring InternalText(HWND hWnd) {
  wchar_t text[128] = {};
  InternalGetWindowText(hWnd, text, 128);
  return text;
}

class StaticTest : public ::testing::Test {
 protected:
  void SetUp() override { InitSkinFaces(); }
  // The pass's three steps on a raw item.
  ProbeStatic* Skin(HWND item, BOOL groupBox) {
    // The object must come from the heap: once the item is taken over it is deleted along with the
    // window. Only when SkinDlgItem refuses does it still belong to this function, which then
    // deletes it and returns null.
    ProbeStatic* s = new ProbeStatic;
    s->m_bGroupBox = groupBox;
    if (!CKwStatic::SkinDlgItem(Wrap(host.hwnd()), s, Wrap(item))) {
      delete s;
      return nullptr;
    }
    // Called for plain statics as well as for group boxes; the flag set above tells them apart.
    CKwStatic::SkinGroupBox(Wrap(host.hwnd()), s);
    s->SetFace(GetDefaultFace(), TRUE);
    return s;
  }
  RecordingHost host{420, 300};
};

}  // namespace

TEST(StaticKind, TheStyleDecidesWhatIsDrawn) {
  // The low byte of the style is recoded and the higher bits pass through, as the last case shows.
  // SS_BLACKFRAME and BS_GROUPBOX are both 7 and so share the kind 0x27.
  struct Case {
    DWORD style;
    DWORD kind;
  } cases[] = {
      {SS_LEFT, 0x00},           {SS_CENTER, 0x01},       {SS_RIGHT, 0x02},
      {SS_ETCHEDFRAME, 0x12},    {SS_WHITEFRAME, 0x49},   {SS_BLACKFRAME, 0x27},
      {BS_GROUPBOX, 0x27},       {SS_SIMPLE, 0x4B},       {SS_GRAYFRAME, 0x08},
      {SS_ETCHEDHORZ, 0x00},     {SS_ETCHEDVERT, 0x01},   // no frame bits: texts
      {SS_CENTER | SS_SUNKEN | WS_CHILD, SS_SUNKEN | WS_CHILD | 0x01},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kind, StaticKindOf(c.style)) << std::hex << c.style;
}

TEST(StaticKind, AGroupBoxCaptionSpanFollowsItsAlignment) {
  RECT r = {0, 0, 200, 100};
  int x1 = 0, x2 = 0;
  // Centred in a width of 200, a caption of 40 starts at (200 - 40) / 2 = 80 and ends at 120.
  GroupBoxCaptionSpan(r, 0x20 | BS_GROUPBOX, 40, x1, x2);   // low bits 7: centred
  EXPECT_EQ(80, x1);
  EXPECT_EQ(120, x2);
  // Left and right captions keep 5 pixels from the side: 200 - 5 = 195 is the right end, and 195 -
  // 40 = 155 the start.
  GroupBoxCaptionSpan(r, SS_RIGHT, 40, x1, x2);
  EXPECT_EQ(155, x1);
  EXPECT_EQ(195, x2);
  GroupBoxCaptionSpan(r, SS_LEFT, 40, x1, x2);
  EXPECT_EQ(5, x1);
  EXPECT_EQ(45, x2);
  // Starting at 5, a width of 300 would end at 305; the end is cut to 195, the same margin a
  // right-aligned caption keeps.
  GroupBoxCaptionSpan(r, SS_LEFT, 300, x1, x2);            // too wide: kept inside
  EXPECT_EQ(5, x1);
  EXPECT_EQ(195, x2);
  GroupBoxCaptionSpan(r, BS_GROUPBOX, 0, x1, x2);          // no caption: no gap
  EXPECT_EQ(x1, x2);
}

TEST(StaticKind, AGroupBoxFrameRunsRoundInsideItsRectangle) {
  POINT points[10];
  // The line starts at the gap's left end (80, 6), runs down the left side, along the bottom and
  // up the right side, and stops at the gap's right end (120, 6), so the caption gap stays open.
  // Each corner is cut by 2 pixels, and the far sides lie at 199 and 149 because a RECT's right
  // and bottom edges are exclusive.
  GroupBoxFramePoints(RECT{0, 0, 200, 150}, 6, 80, 120, points);
  const POINT expected[10] = {{80, 6},   {2, 6},     {0, 8},     {0, 147}, {2, 149},
                              {197, 149}, {199, 147}, {199, 8},   {197, 6}, {120, 6}};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(expected[i].x, points[i].x) << i;
    EXPECT_EQ(expected[i].y, points[i].y) << i;
  }
}

TEST_F(StaticTest, TextMessagesAnswerFromTheKeptText) {
  HWND item = RawChild(host.hwnd(), L"Static", L"Caption", SS_LEFT, 10, {10, 10, 200, 30});
  ProbeStatic* s = Skin(item, FALSE);
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(L"Translated caption", TextOf(item));     // through the dictionary
  EXPECT_EQ(18, SendMessageW(item, WM_GETTEXTLENGTH, 0, 0));
  wchar_t shortBuffer[6];
  // The size passed counts the terminating null, so room for 6 gives 5 characters. The full text
  // has 18.
  EXPECT_EQ(5, SendMessageW(item, WM_GETTEXT, 6, reinterpret_cast<LPARAM>(shortBuffer)));
  EXPECT_STREQ(L"Trans", shortBuffer);
  EXPECT_EQ(0, SendMessageW(item, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(shortBuffer)));
  // A text set later is shown as it is, and the system static never hears of it.
  std::wstring before = InternalText(item);
  // The dictionary has an entry for this very word, so reading it back unchanged proves that only
  // the text found while skinning is translated.
  SetWindowTextW(item, L"Caption");
  EXPECT_EQ(L"Caption", TextOf(item));
  EXPECT_EQ(before, InternalText(item));
  SetWindowTextW(item, L"");
  // An empty text still writes its terminator: the buffer held "Trans" until here.
  EXPECT_EQ(0, SendMessageW(item, WM_GETTEXT, 6, reinterpret_cast<LPARAM>(shortBuffer)));
  EXPECT_STREQ(L"", shortBuffer);
}

TEST_F(StaticTest, AStaticAsksForItsTipTwiceAndAGroupBoxNever) {
  HWND label = RawChild(host.hwnd(), L"Static", L"Caption", SS_LEFT, 10, {10, 10, 200, 30});
  HWND group = RawChild(host.hwnd(), L"Button", L"Caption", BS_GROUPBOX, 11, {10, 40, 200, 140});
  ASSERT_NE(nullptr, Skin(label, FALSE));
  // One request carries the original text and a second the translated one, in that order.
  EXPECT_EQ((std::vector<std::wstring>{L"Caption", L"Translated caption"}), host.tipTexts);
  for (const HostRecord& r : host.Of(WM_KWSKIN_ADDCTRLTIP))
    EXPECT_EQ(label, reinterpret_cast<CWnd*>(r.lParam)->GetSafeHwnd());
  // Emptied so that the next check sees only what the group box asks for.
  host.tipTexts.clear();
  ASSERT_NE(nullptr, Skin(group, TRUE));
  EXPECT_TRUE(host.tipTexts.empty());
  EXPECT_EQ(L"Translated caption", TextOf(group));
}

TEST_F(StaticTest, KeepsTheDialogValueAndAFontCopy) {
  // Set before the item is skinned, so the host already has it when the static needs its value.
  host.value = 77;
  HWND item = RawChild(host.hwnd(), L"Static", L"x", SS_LEFT, 10, {10, 10, 200, 30});
  ASSERT_NE(nullptr, Skin(item, FALSE));
  EXPECT_EQ(77, SendMessageW(item, WM_KWSKIN_GETVALUE, 0, 0));
  // The number fills all four bytes, so a value cut to 16 bits would show.
  SendMessageW(item, WM_KWSKIN_SETVALUE, 0x12345678, 0);
  EXPECT_EQ(0x12345678, SendMessageW(item, WM_KWSKIN_GETVALUE, 0, 0));
  // WM_SETFONT answers here with a result of its own: -1 for a null font, 0 for a real one.
  EXPECT_EQ(-1, SendMessageW(item, WM_SETFONT, 0, TRUE));
  EXPECT_EQ(0, SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(GetDefaultFace()->hFont[4]), TRUE));
}

TEST_F(StaticTest, AnItemThatAlreadyHasAnObjectOnlyGetsItsTextTranslated) {
  HWND item = RawChild(host.hwnd(), L"Static", L"Caption", SS_LEFT, 10, {10, 10, 200, 30});
  CStatic member;
  // Subclassing enters the member in MFC's permanent handle map, which is how an item counts as
  // already having an object.
  ASSERT_TRUE(member.SubclassWindow(item));
  ProbeStatic other;
  EXPECT_FALSE(CKwStatic::SkinDlgItem(Wrap(host.hwnd()), &other, Wrap(item)));
  EXPECT_EQ(&member, CWnd::FromHandlePermanent(item));
  EXPECT_EQ(L"Translated caption", TextOf(item));
  // The member leaves scope while the host and its child window still exist, so it has to let go
  // of the window first.
  member.UnsubclassWindow();
}

TEST_F(StaticTest, AGroupBoxCoversOnlyItsBand) {
  HWND group = RawChild(host.hwnd(), L"Button", L"Group", BS_GROUPBOX, 11, {20, 20, 220, 170});
  HWND inside = RawChild(host.hwnd(), L"Edit", L"", 0, 12, {60, 70, 160, 110});
  int destroyed = ProbeStatic::destroyed;
  ASSERT_NE(nullptr, Skin(group, TRUE));
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn copies into a region that already exists, and returns ERROR when the window has
  // none set.
  ASSERT_NE(ERROR, GetWindowRgn(group, region));
  struct Case {
    int x, y;
    bool covered;
  } cases[] = {
      {2, 50, true},  {4, 50, true},  {5, 50, false},     // 5 pixels on the left
      {100, 14, true}, {100, 15, false},                  // 15 on top
      {193, 50, true}, {192, 50, false},                  // 7 on the right (width 200)
      {100, 145, true}, {100, 144, false},                // 5 at the bottom (height 150)
  };
  // The points are relative to the 200 x 150 box, in pairs on either side of each band's inner
  // edge. On the right, 200 - 7 = 193 is the first covered column; at the bottom, 150 - 5 = 145 is
  // the first covered row.
  for (const Case& c : cases) EXPECT_EQ(c.covered, PtInRegion(region, c.x, c.y) != 0) << c.x << "," << c.y;
  DeleteObject(region);
  // A point inside the box belongs to the control there, not to the group box.
  POINT hole = ScreenPoint(host.hwnd(), 100, 90);
  EXPECT_EQ(inside, WindowFromPoint(hole));
  // Nothing here deletes the skinned object: destroying the window must do it, and exactly once.
  DestroyWindow(group);
  EXPECT_EQ(destroyed + 1, ProbeStatic::destroyed);
}

TEST_F(StaticTest, AGroupBoxDrawsItsFrameWithACentredCaptionGap) {
  HWND group = RawChild(host.hwnd(), L"Button", L"Group", BS_GROUPBOX, 11, {20, 20, 220, 170});
  ASSERT_NE(nullptr, Skin(group, TRUE));
  UpdateWindow(host.hwnd());
  Capture shot(host.hwnd());
  HDC dc = GetDC(group);
  // The caption is measured in the face's own font, since the expected gap depends on its width
  // and the line's height on its text height.
  HGDIOBJ old = SelectObject(dc, GetDefaultFace()->hFont[0]);
  SIZE text = {};
  GetTextExtentPoint32W(dc, L"Group", 5, &text);
  SelectObject(dc, old);
  ReleaseDC(group, dc);
  // The top line runs through the middle of the caption's height. The gap is the text width plus
  // 6, centred in the 200 pixels: a text 30 wide gives w = 36 and x1 = 20 + 82 = 102.
  int y = 20 + text.cy / 2;
  int w = text.cx + 6;
  int x1 = 20 + (200 - w) / 2;
  COLORREF border = Colour(IDS_COLOR_GROUP_BORDER);
  EXPECT_EQ(border, shot.At(20, 60));          // left edge
  EXPECT_EQ(border, shot.At(20 + 10, y));      // top line before the caption
  EXPECT_EQ(border, shot.At(x1 - 2, y));
  // One pixel into the gap lies in the spare room beside the text, so background is expected there
  // rather than a letter.
  EXPECT_EQ(Colour(IDS_COLOR_DLG), shot.At(x1 + 1, y));  // the gap
  EXPECT_EQ(border, shot.At(x1 + w + 2, y));
  EXPECT_EQ(border, shot.At(20 + 199, 60));    // right edge
  EXPECT_EQ(border, shot.At(100, 20 + 149));   // bottom edge
}

TEST_F(StaticTest, FramesAndSeparatorsPaintByKind) {
  // 10 wide and 100 high, so the separator is drawn upright.
  HWND etched = RawChild(host.hwnd(), L"Static", L"", SS_ETCHEDFRAME, 10, {10, 10, 20, 110});
  HWND frame = RawChild(host.hwnd(), L"Static", L"", SS_BLACKFRAME, 11, {40, 10, 140, 60});
  HWND bordered = RawChild(host.hwnd(), L"Static", L"", SS_LEFT, 12, {160, 10, 260, 60}, WS_EX_STATICEDGE);
  ProbeStatic* borderedStatic = nullptr;
  ASSERT_NE(nullptr, Skin(etched, FALSE));
  ASSERT_NE(nullptr, Skin(frame, FALSE));
  ASSERT_NE(nullptr, borderedStatic = Skin(bordered, FALSE));
  EXPECT_TRUE(borderedStatic->Border());
  // The system's own edge style is taken off the window, and the object remembers it as its border
  // flag; otherwise both edges would be drawn.
  EXPECT_EQ(0u, GetWindowLongW(bordered, GWL_EXSTYLE) & WS_EX_STATICEDGE);
  // SS_ETCHEDFRAME is 0x12, so its 0x10 bit must be gone from the window's style once the kind is
  // worked out.
  EXPECT_EQ(0u, GetWindowLongW(etched, GWL_STYLE) & 0xF0);
  UpdateWindow(host.hwnd());
  Capture shot(host.hwnd());
  // Taller than wide: five vertical lines at its left edge.
  const int lines[5] = {IDS_COLOR_SEPARATOR_LINE1, IDS_COLOR_SEPARATOR_LINE2, IDS_COLOR_DLG,
                        IDS_COLOR_SEPARATOR_LINE1, IDS_COLOR_SEPARATOR_LINE2};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Colour(lines[i]), shot.At(10 + i, 60)) << i;
  // Two pixels past the last line there is only background, so the lines do not spread across the
  // item.
  EXPECT_EQ(Colour(IDS_COLOR_DLG), shot.At(10 + 7, 60));
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_TOPLEFT), shot.At(40, 30));
  // The frame spans 40 to 140 and 10 to 60 with exclusive far edges, so its last column is 139 and
  // its last row 59.
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_BOTTOMRIGHT), shot.At(139, 30));
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_BOTTOMRIGHT), shot.At(90, 59));   // a closed frame
  // The bordered static's frame stands where its edge was.
  EXPECT_EQ(Colour(IDS_COLOR_STATIC_TOPLEFT), shot.At(160, 30));
  EXPECT_EQ(Colour(IDS_COLOR_STATIC_TOPLEFT), shot.At(200, 10));
  EXPECT_EQ(Colour(IDS_COLOR_STATIC_BOTTOMRIGHT), shot.At(259, 30));
  EXPECT_EQ(Colour(IDS_COLOR_STATIC_BOTTOMRIGHT), shot.At(200, 59));
}

TEST_F(StaticTest, CreatedByCodeItShowsTheTranslatedTextWithItsBorder) {
  host.value = 5;
  ProbeStatic s;
  // Create alone has to do what the skin pass does for a dialog item: translate the text, take
  // over the border, fetch the value and ask for a tip.
  ASSERT_TRUE(s.Create(L"Caption", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_CENTER, CRect(10, 10, 210, 40),
                       Wrap(host.hwnd()), 20));
  EXPECT_TRUE(s.Border());
  EXPECT_EQ(0u, s.GetStyle() & WS_BORDER);
  // Only the low byte holds the recoded kind; the window's higher style bits are still present
  // above it.
  EXPECT_EQ(static_cast<DWORD>(SS_CENTER), s.Kind() & 0xFF);
  EXPECT_EQ(L"Translated caption", TextOf(s.GetSafeHwnd()));
  EXPECT_EQ(5, s.SendMessage(WM_KWSKIN_GETVALUE, 0, 0));
  EXPECT_FALSE(host.tipTexts.empty());
  s.UpdateWindow();
  Capture shot(host.hwnd());
  bool dark = false;   // some text pixel in the normal text colour
  // Where the letters fall depends on the font, so the whole item is searched and the first
  // matching pixel ends both loops.
  for (int x = 10; x < 210 && !dark; ++x)
    for (int y = 10; y < 40 && !dark; ++y) dark = shot.At(x, y) == Colour(IDS_COLOR_NORMALTEXT);
  EXPECT_TRUE(dark);
}

TEST_F(StaticTest, ZeroSizeStaticsAndGroupBoxesKeepTheirTextAndPaintNothingOutside) {
  // One empty rectangle and one of 2 x 1 pixels, which is smaller than the group box's bands and
  // the five separator lines.
  for (RECT r : {RECT{0, 0, 0, 0}, RECT{5, 5, 7, 6}}) {
    HWND group = RawChild(host.hwnd(), L"Button", L"Group", BS_GROUPBOX, 11, r);
    HWND label = RawChild(host.hwnd(), L"Static", L"Caption", SS_CENTER, 12, r, WS_EX_STATICEDGE);
    HWND etched = RawChild(host.hwnd(), L"Static", L"", SS_ETCHEDFRAME, 13, r);
    ASSERT_NE(nullptr, Skin(group, TRUE));
    ASSERT_NE(nullptr, Skin(label, FALSE));
    ASSERT_NE(nullptr, Skin(etched, FALSE));
    SetWindowTextW(label, L"Renamed");
    EXPECT_EQ(L"Renamed", TextOf(label));
    EXPECT_EQ(L"Group", TextOf(group));
    // Frames, lines and text are all larger than these items, so drawing that ignored the item's
    // bounds would leave pixels here.
    EXPECT_EQ(0, PixelsPaintedOutside(host.hwnd(), r, GetSysColor(COLOR_BTNFACE))) << r.right;
    // The windows go before the next round, which creates new ones with the same ids.
    for (HWND h : {group, label, etched}) DestroyWindow(h);
  }
}
