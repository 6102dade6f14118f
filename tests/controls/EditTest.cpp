// The skinned edit: its own scroll bars and formatting rectangle, pasting into a single line,
// Enter moving the focus, WM_KWEDIT_ENDEDIT, colours and border, and taking over a dialog's edit.
#include <gtest/gtest.h>

#include <cstring>

#include "controls/CKwEdit.h"
#include "controls/CKwScrollBar.h"
#include "controls/CKwStubWnd.h"
#include "controls/CKwSysCtrlFace.h"
#include "controls/KwMessages.h"
#include "tests/controls/ControlTestSupport.h"

using namespace NS_KwWinCtrl;

namespace {

// Counts destructions in a static, so a test can tell that an object was deleted without touching
// its pointer. The count carries over between tests and instances: compare it with a value read
// beforehand, not with a fixed number.
class ProbeEdit : public CKwEdit {
 public:
  static int destroyed;
  ~ProbeEdit() override { ++destroyed; }
};
int ProbeEdit::destroyed = 0;

// Puts bytes on the clipboard as CF_TEXT, exactly as given (no terminating NUL added).
void SetClipboardBytes(HWND owner, const char* bytes, size_t size) {
  // A failed ASSERT returns from this helper, not from the test that called it. The test goes on
  // and then fails on its own checks.
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // CF_TEXT data has to be a moveable global block. Its real size may be rounded up above the size
  // asked for.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  // Once this call succeeds the system owns the block, so it must not be freed here.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

class EditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    // The host reflects colour requests to its controls, as every window of the framework does.
    frame.SubclassWindow(host.hwnd());
  }
  // frame borrows the window that host owns. Letting go here, before the members are destroyed,
  // keeps frame's destructor away from it.
  void TearDown() override { frame.UnsubclassWindow(); }
  // Edits made one after another follow each other in tab order, which the Enter test relies on.
  // Distinct ids let several edits share the host.
  void Make(CKwEdit& edit, DWORD style, CRect rect, UINT id = 60) {
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rect, &frame, id));
    edit.UpdateWindow();
  }
  std::vector<HostRecord> EndEdits() { return host.Of(WM_KWEDIT_ENDEDIT); }
  RecordingHost host{420, 300};
  CWnd frame;
};

}  // namespace

TEST(EditLayout, BarsStubAndFormattingRectangle) {
  // Expected results for a 200 x 100 client and bars 16 thick. A lone vertical bar starts at 200 -
  // 16 - 1 = 183 and ends at 199. With both bars it starts at 184, and the horizontal one stops at
  // 183 to leave the corner to the stub. Without bars the text keeps 2 pixels from each side;
  // beside a left bar it starts at 16 + 3 = 19.
  struct Case {
    SKwEditBars bars;
    RECT vertical, horizontal, stub, format;
  } cases[] = {
      {{FALSE, FALSE, FALSE}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 198, 98}},
      {{TRUE, FALSE, FALSE}, {183, 0, 199, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2, 2, 183, 98}},
      {{TRUE, FALSE, TRUE}, {0, 0, 16, 100}, {0, 0, 0, 0}, {0, 0, 0, 0}, {19, 2, 198, 98}},
      {{FALSE, TRUE, FALSE}, {0, 0, 0, 0}, {0, 83, 200, 99}, {0, 0, 0, 0}, {2, 2, 198, 83}},
      {{TRUE, TRUE, FALSE}, {184, 0, 199, 83}, {0, 83, 183, 99}, {184, 84, 200, 100}, {3, 2, 183, 83}},
      {{TRUE, TRUE, TRUE}, {0, 0, 16, 83}, {17, 83, 199, 99}, {0, 84, 16, 100}, {19, 2, 197, 82}},
  };
  const RECT client = {0, 0, 200, 100};
  for (const Case& c : cases) {
    RECT v, h, s;
    EditBarRects(c.bars, 200, 100, 16, 16, v, h, s);
    EXPECT_TRUE(EqualRect(&v, &c.vertical)) << v.left << "," << v.top << "," << v.right << "," << v.bottom;
    EXPECT_TRUE(EqualRect(&h, &c.horizontal)) << h.left << "," << h.top << "," << h.right << "," << h.bottom;
    EXPECT_TRUE(EqualRect(&s, &c.stub));
    RECT f = EditFormatRect(c.bars, client, 16, 16);
    EXPECT_TRUE(EqualRect(&f, &c.format)) << f.left << "," << f.top << "," << f.right << "," << f.bottom;
  }
  SKwEditBars single = EditBarsOf(WS_VSCROLL | WS_HSCROLL, 0);   // no bars without ES_MULTILINE
  EXPECT_FALSE(single.bVertical || single.bHorizontal);
  // The side comes from the extended style, the second argument. The first one decides which bars
  // there are.
  SKwEditBars left = EditBarsOf(ES_MULTILINE | WS_VSCROLL, WS_EX_LEFTSCROLLBAR);
  EXPECT_TRUE(left.bVertical && left.bLeft && !left.bHorizontal);
}

TEST(EditLayout, PastedLineBreaksBecomeSpaces) {
  // CR and LF are replaced one for one, not as a pair, so the two characters of a line break give
  // two spaces and the length stays 4.
  EXPECT_EQ(CString(L"a  b"), FlattenLineBreaks(L"a\r\nb"));
  EXPECT_EQ(CString(L" x y "), FlattenLineBreaks(L"\nx\ry\n"));
  EXPECT_EQ(CString(L""), FlattenLineBreaks(L""));
}

TEST(EditLayout, ClipboardTextIsReadWithinItsBlock) {
  const char unterminated[] = {'a', 'b', 'c'};
  // There is no NUL among these three bytes, so the size alone has to stop the read.
  EXPECT_EQ(CString(L"abc"), AnsiBlockText(unterminated, sizeof(unterminated)));
  // The size covers five bytes, but the NUL at index 2 ends the text before "cd".
  EXPECT_EQ(CString(L"ab"), AnsiBlockText("ab\0cd", 5));
  EXPECT_EQ(CString(L"中"), AnsiBlockText("\xD6\xD0", 2));
  EXPECT_EQ(CString(L""), AnsiBlockText("", 0));
  // A null block gives an empty text even though the size claims ten bytes.
  EXPECT_EQ(CString(L""), AnsiBlockText(nullptr, 10));
}

TEST_F(EditTest, PasteFlattensLinesOnlyInASingleLine) {
  CKwEdit single, multi;
  Make(single, ES_AUTOHSCROLL, CRect(10, 10, 210, 34), 60);
  Make(multi, ES_MULTILINE | ES_WANTRETURN, CRect(10, 50, 210, 120), 61);
  // Five bytes: a, CR, LF, b and the literal's own NUL.
  SetClipboardBytes(host.hwnd(), "a\r\nb", 5);
  single.SendMessage(WM_PASTE, 0, 0);
  multi.SendMessage(WM_PASTE, 0, 0);
  EXPECT_EQ(L"a  b", TextOf(single.GetSafeHwnd()));
  EXPECT_EQ(L"a\r\nb", TextOf(multi.GetSafeHwnd()));
  // The pasted text can be undone. Setting the whole text with WM_SETTEXT would have cleared the
  // edit's undo state.
  EXPECT_TRUE(single.CanUndo());
  // Chinese text in the ANSI code page.
  const char gbk[] = {'\xD6', '\xD0', '\xCE', '\xC4', '\n', '\0'};   // 中文 and a line feed
  // Six bytes: two characters of two bytes each, the line feed and the NUL. The paste should give
  // two characters and one space.
  SetClipboardBytes(host.hwnd(), gbk, sizeof(gbk));
  // Emptied first, because a paste adds to what is there and the earlier "a  b" would show up in
  // the comparison.
  single.SetWindowText(L"");
  single.SendMessage(WM_PASTE, 0, 0);
  EXPECT_EQ(L"中文 ", TextOf(single.GetSafeHwnd()));
  // Every path closes the clipboard.
  EXPECT_TRUE(OpenClipboard(host.hwnd()));
  EmptyClipboard();
  CloseClipboard();
  single.SendMessage(WM_PASTE, 0, 0);   // nothing there
  EXPECT_EQ(L"中文 ", TextOf(single.GetSafeHwnd()));
  // Opening fails while another window holds the clipboard open, so this also covers the paste
  // that found no text.
  EXPECT_TRUE(OpenClipboard(host.hwnd()));
  CloseClipboard();
}

TEST_F(EditTest, EnterEndsTheEditAndMovesTheFocusOn) {
  CKwEdit first, second, third;
  Make(first, 0, CRect(10, 10, 110, 34), 60);
  Make(second, 0, CRect(10, 40, 110, 64), 61);
  Make(third, 0, CRect(10, 70, 110, 94), 62);
  second.SetFocus();
  // Messages still queued from creating the edits and setting the focus are delivered now and then
  // dropped, so that the records below come from the Enter key.
  PumpPending();
  host.records.clear();
  second.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(third.GetSafeHwnd(), GetFocus());
  PumpPending();
  std::vector<HostRecord> ends = EndEdits();
  // The number is left open: Enter ends the edit, and the focus it moves away may end it once
  // more.
  ASSERT_FALSE(ends.empty());
  EXPECT_EQ(0u, ends[0].wParam);
  // lParam carries the address of the CKwEdit object, not its window handle.
  EXPECT_EQ(reinterpret_cast<LPARAM>(&second), ends[0].lParam);
  second.SetFocus();
  // With Shift down Enter goes backwards, from second to first. Shift is released right after the
  // key so that it does not affect later steps.
  PressShift(true);
  second.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  PressShift(false);
  EXPECT_EQ(first.GetSafeHwnd(), GetFocus());
  // Losing the focus ends the edit too.
  PumpPending();
  host.records.clear();
  // The message is sent by hand and the focus does not really move, so exactly one end is expected
  // here.
  first.SendMessage(WM_KILLFOCUS, 0, 0);
  PumpPending();
  ASSERT_EQ(1u, EndEdits().size());
  EXPECT_EQ(reinterpret_cast<LPARAM>(&first), EndEdits()[0].lParam);
}

TEST_F(EditTest, InAMultiLineEditEnterOnlyEndsTheEdit) {
  CKwEdit multi, next;
  Make(multi, ES_MULTILINE | ES_WANTRETURN, CRect(10, 10, 210, 80), 60);
  Make(next, 0, CRect(10, 90, 110, 114), 61);
  multi.SetFocus();
  PumpPending();
  host.records.clear();
  multi.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  // SendMessage bypasses TranslateMessage, so the key press above creates no character. WM_CHAR
  // has to be sent separately; it is what puts the line break into the text.
  multi.SendMessage(WM_CHAR, L'\r', 0);
  PumpPending();
  EXPECT_EQ(multi.GetSafeHwnd(), GetFocus());
  // The focus stays, so no second message from losing it can follow, unlike in a single line.
  EXPECT_EQ(1u, EndEdits().size());
  EXPECT_EQ(L"\r\n", TextOf(multi.GetSafeHwnd()));
}

TEST_F(EditTest, AMultiLineEditHasItsOwnBarsDisabledWhileTheTextFits) {
  ProbeEdit edit;
  Make(edit, ES_MULTILINE | WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL, CRect(10, 10, 210, 110));
  CKwScrollBar* vertical = edit.GetVerticalBar();
  ASSERT_NE(nullptr, vertical);
  ASSERT_NE(nullptr, edit.GetHorizontalBar());
  EXPECT_EQ(static_cast<int>(KW_EDIT_VSCROLL_ID), vertical->GetDlgCtrlID());
  EXPECT_EQ(static_cast<int>(KW_EDIT_HSCROLL_ID), edit.GetHorizontalBar()->GetDlgCtrlID());
  EXPECT_NE(nullptr, GetDlgItem(edit.GetSafeHwnd(), KW_EDIT_STUB_ID));
  EXPECT_EQ(vertical->GetSafeHwnd(), GetDlgItem(edit.GetSafeHwnd(), KW_EDIT_VSCROLL_ID));
  EXPECT_FALSE(vertical->IsWindowEnabled());
  // Over a disabled bar the mouse shows the arrow, not the text cursor.
  CRect bar;
  vertical->GetWindowRect(&bar);
  // WM_MOUSEMOVE carries client coordinates, so the bar's screen rectangle is converted to the
  // edit's client area first.
  edit.ScreenToClient(&bar);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW), beam = LoadCursorW(nullptr, IDC_IBEAM);
  // Starting from the text cursor makes the change over the bar visible.
  SetCursor(beam);
  edit.SendMessage(WM_MOUSEMOVE, 0, At(10, 10));
  EXPECT_EQ(beam, GetCursor());
  // Windows hands the mouse input of a disabled child to its parent. That is why the move goes to
  // the edit, at a point within the bar.
  edit.SendMessage(WM_MOUSEMOVE, 0, At(bar.left + 3, bar.top + 20));
  EXPECT_EQ(arrow, GetCursor());
  // More lines than fit: the bar comes alive and follows the edit.
  std::wstring lines;
  for (int i = 0; i < 30; ++i) lines += L"line\r\n";
  edit.SetWindowText(lines.c_str());
  EXPECT_TRUE(vertical->IsWindowEnabled());
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  // Reads the range the system edit keeps for itself, which the skinned bar has to copy.
  GetScrollInfo(edit.GetSafeHwnd(), SB_VERT, &info);
  int minimum = 0, maximum = 0;
  vertical->GetScrollRange(&minimum, &maximum);
  EXPECT_EQ(info.nMax, maximum);
  // A click on the bar's lower arrow scrolls the edit.
  int first = edit.GetFirstVisibleLine();
  CRect client;
  vertical->GetClientRect(&client);
  // Three pixels above the bottom, in the middle of the bar, lies on the lower arrow.
  vertical->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(client.Width() / 2, client.bottom - 3));
  vertical->SendMessage(WM_LBUTTONUP, 0, At(client.Width() / 2, client.bottom - 3));
  EXPECT_EQ(first + 1, edit.GetFirstVisibleLine());
  EXPECT_EQ(first + 1, vertical->GetScrollPos());
  // The text keeps off the bars.
  CRect format, editClient;
  edit.GetRect(&format);
  edit.GetClientRect(&editClient);
  // The same sums as in the layout table: for a client 200 wide and a bar of 16 the limit is 200 -
  // 2 - 16 + 1 = 183. The system metrics are used because the bar thickness differs between
  // machines.
  EXPECT_LE(format.right, editClient.right - 2 - GetSystemMetrics(SM_CXVSCROLL) + 1);
  EXPECT_LE(format.bottom, editClient.bottom - 2 - GetSystemMetrics(SM_CYHSCROLL) + 1);
}

TEST_F(EditTest, TheStyleBitPutsTheBarsOnTheLeft) {
  CKwEdit edit;
  Make(edit, ES_MULTILINE | WS_VSCROLL | KW_EDIT_LEFTSCROLLBAR, CRect(10, 10, 210, 110));
  // The request comes in as an ordinary style bit and ends up as the extended style. The bit
  // itself must be gone from the window's style afterwards.
  EXPECT_NE(0u, edit.GetExStyle() & WS_EX_LEFTSCROLLBAR);
  EXPECT_EQ(0u, edit.GetStyle() & KW_EDIT_LEFTSCROLLBAR);
  ASSERT_NE(nullptr, edit.GetVerticalBar());
  CRect bar, window;
  edit.GetVerticalBar()->GetWindowRect(&bar);
  edit.GetWindowRect(&window);
  EXPECT_LE(bar.left, window.left + 2);
  CRect format;
  edit.GetRect(&format);
  // With a bar of 16 this is 2 + 16 + 1 = 19, the left side in the layout table.
  EXPECT_GE(format.left, 2 + GetSystemMetrics(SM_CXVSCROLL) + 1);
}

TEST_F(EditTest, PaintsItsBorderAndColoursFromTheFace) {
  CKwEdit normal, readOnly;
  Make(normal, 0, CRect(10, 10, 210, 34), 60);
  Make(readOnly, ES_READONLY, CRect(10, 50, 210, 74), 61);
  normal.SetFace(GetDefaultFace(), TRUE);
  readOnly.SetFace(GetDefaultFace(), TRUE);
  // Paints frames and children at once, before the capture reads the pixels.
  RedrawWindow(host.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Capture shot(host.hwnd());
  // The capture uses the host's client coordinates. An edit from 10 to 210 has its left border in
  // column 10 and its right border in column 209.
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_TOPLEFT), shot.At(10, 20));
  EXPECT_EQ(Colour(IDS_COLOR_EDIT_BOTTOMRIGHT), shot.At(209, 20));
  EXPECT_EQ(Colour(IDS_COLOR_EDIT), shot.At(150, 22));
  // A read-only edit: grey background through CTLCOLOR_STATIC and a grey inner border.
  EXPECT_EQ(Colour(IDS_COLOR_EDITGRAY), shot.At(11, 60));
  EXPECT_EQ(Colour(IDS_COLOR_EDITGRAY), shot.At(150, 62));
}

TEST_F(EditTest, TakesOverADialogsEdit) {
  HWND item = CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", L"text", WS_CHILD | WS_VISIBLE | WS_BORDER,
                              10, 10, 200, 24, host.hwnd(), reinterpret_cast<HMENU>(70), nullptr, nullptr);
  int destroyed = ProbeEdit::destroyed;
  // On the heap because the object deletes itself when its window is destroyed, as the end of this
  // test checks.
  ProbeEdit* edit = new ProbeEdit;
  ASSERT_TRUE(CKwEdit::SkinDlgItem(edit, 70, &frame));
  edit->SetFace(GetDefaultFace(), TRUE);
  edit->UpdateFormatRect();
  // FromHandlePermanent finds attached objects only and makes no temporary one, so a match proves
  // that edit holds the window.
  EXPECT_EQ(edit, CWnd::FromHandlePermanent(item));
  EXPECT_EQ(0u, GetWindowLongW(item, GWL_STYLE) & WS_BORDER);
  EXPECT_EQ(static_cast<DWORD>(WS_EX_STATICEDGE),
            GetWindowLongW(item, GWL_EXSTYLE) & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE));
  EXPECT_EQ(reinterpret_cast<WPARAM>(GetDefaultFace()->hFont[0]), SendMessageW(item, WM_GETFONT, 0, 0));
  EXPECT_EQ(L"text", TextOf(item));
  // A second pass leaves it to the object that has it.
  ProbeEdit other;
  EXPECT_FALSE(CKwEdit::SkinDlgItem(&other, 70, &frame));
  EXPECT_EQ(edit, CWnd::FromHandlePermanent(item));
  DestroyWindow(item);
  // other is still alive at this point, so the one extra destruction is that of edit.
  EXPECT_EQ(destroyed + 1, ProbeEdit::destroyed);
}

TEST_F(EditTest, ZeroSizeEditsTakeTextAndPaintNothingOutside) {
  for (DWORD style : {DWORD(0), DWORD(ES_MULTILINE | WS_VSCROLL | WS_HSCROLL)}) {
    CKwEdit edit;
    ASSERT_TRUE(edit.CreateEdit(nullptr, 80, WS_CHILD | WS_VISIBLE | style, L"x", &frame));
    edit.MoveWindow(10, 10, 1, 1);
    edit.SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    // A wheel delta of -120 is one notch down.
    edit.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
    edit.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Still an edit: it takes a text and a selection in it (typing is the system edit's, which
    // without automatic scrolling takes no more than fits).
    edit.SetWindowText(L"abc");
    EXPECT_EQ(L"abc", TextOf(edit.GetSafeHwnd())) << style;
    edit.SendMessage(EM_SETSEL, 1, 2);
    // EM_GETSEL packs the start into the low word and the end into the high word: 1 and 2 give
    // 0x20001.
    EXPECT_EQ(MAKELONG(1, 2), edit.SendMessage(EM_GETSEL, 0, 0)) << style;
    // The edit covers the single pixel (10, 10); the rest of the host must keep its background
    // colour.
    EXPECT_EQ(0, PixelsPaintedOutside(host.hwnd(), RECT{10, 10, 11, 11}, GetSysColor(COLOR_BTNFACE))) << style;
  }
}

TEST_F(EditTest, TheStubIsTwentyPixelsAtItsCornerInTheFacesWindowColour) {
  CKwStubWnd stub;
  ASSERT_TRUE(stub.Create(nullptr, L"Stub Region", WS_CHILD | WS_VISIBLE, CRect(50, 60, 51, 61), &frame, 99));
  EXPECT_NE(0u, stub.GetStyle() & WS_CLIPSIBLINGS);
  EXPECT_EQ(L"Stub Region", TextOf(stub.GetSafeHwnd()));
  CRect rect;
  stub.GetWindowRect(&rect);
  frame.ScreenToClient(&rect);
  // A size of 1 x 1 was asked for, but the stub keeps the corner and makes itself 20 x 20: 50 + 20
  // = 70 and 60 + 20 = 80.
  EXPECT_TRUE(rect == CRect(50, 60, 70, 80));
  CKwSysCtrlFace face;
  face.crColor[IDS_COLOR_WINDOW] = RGB(10, 200, 30);
  stub.SetFace(&face, TRUE);
  // (60, 70) is the middle of the stub and lies outside the 1 x 1 rectangle it was created with.
  EXPECT_EQ(RGB(10, 200, 30), Capture(host.hwnd()).At(60, 70));
  // Without a face of its own the stub goes back to the shared window colour. face is also
  // destroyed before stub, being declared later.
  stub.SetFace(nullptr, TRUE);
  EXPECT_EQ(Colour(IDS_COLOR_WINDOW), Capture(host.hwnd()).At(60, 70));
}
