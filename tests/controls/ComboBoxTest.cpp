// The skinned combo box and its auto-complete popup on real windows: creation and the list's
// height, items, selection and text, the notifications a parent hears for presses, keys and the
// wheel, type-ahead, auto-complete with its popup, taking over a dialog's combo boxes, and a
// screenshot of a dialog with an open list and the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "controls/CKwComboBox.h"
#include "controls/CRunTimeListBox.h"
#include "controls/KwMessages.h"
#include "tests/HangBound.h"
#include "tests/controls/ComboDialogIds.h"
#include "tests/controls/ComboPixels.h"
#include "tests/controls/ControlTestSupport.h"
#include "tests/controls/Screenshot.h"

using namespace NS_KwWinCtrl;

namespace {

// Input as the program's message loop hands it on: pre-translation first, then the window.
void Deliver(HWND target, UINT message, WPARAM wParam, LPARAM lParam = 0) {
  // The message is built by hand with zero time and position and never enters the queue. Like any
  // hand-made message it leaves the thread's key state as it was, so GetKeyState doesn't see the
  // key as held.
  MSG msg = {target, message, wParam, lParam, 0, {0, 0}};
  if (!AfxPreTranslateMessage(&msg)) {
    // For a key press this posts a WM_CHAR to the queue instead of sending it, so the character
    // arrives when the queue is pumped below, after the WM_KEYDOWN has been handled.
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  PumpPending();
}

void Key(HWND target, WPARAM vk) {
  // The lParam 1 is a repeat count of one. The release adds bit 30 (the key was down) and bit 31
  // (it is going up), which gives 0xC0000001. The scan code stays zero.
  Deliver(target, WM_KEYDOWN, vk, 1);
  Deliver(target, WM_KEYUP, vk, 0xC0000001);
}

// A dialog that counts the OK and Cancel commands its keys give it and stays open.
class KeyCountingDialog : public CDialog {
 public:
  // Both counters run on for the life of the dialog, so a test compares them with running totals
  // and not with 1.
  int oks = 0;
  int cancels = 0;

 protected:
  // The base handler isn't called, because CDialog's own OnOK and OnCancel would end the dialog
  // and the next round of keys would have no window to reach.
  void OnOK() override { ++oks; }
  void OnCancel() override { ++cancels; }
};

// Runs the thread's input as the program's message loop does (pre-translation first, so a
// dialog's keys reach it) until `done` holds; a failure names `what` was awaited.
testing::AssertionResult PumpInputUntil(const char* what, const std::function<bool()>& done) {
  // The unsigned difference stays right when the tick count wraps past zero, which a comparison
  // with a computed end time would not. The queue is drained before `done` is asked, so the
  // condition sees the effect of all input that has arrived.
  for (DWORD start = GetTickCount(); GetTickCount() - start < kHangMs;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!AfxPreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    if (done()) return testing::AssertionSuccess();
    // The wait ends early when input arrives and after 10 ms otherwise, so a condition that
    // changes without a message is noticed too, and the loop doesn't spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  // The last wait or a slow handler may have run past the deadline, so the condition gets one more
  // look before the failure is reported.
  if (done()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "waited " << kHangMs << " ms for " << what;
}

RECT ScreenRect(const CWnd& wnd) {
  RECT rc;
  wnd.GetWindowRect(&rc);
  return rc;
}

std::wstring ClassOf(HWND hWnd) {
  wchar_t name[64] = L"";
  GetClassNameW(hWnd, name, 64);
  return name;
}

// A left click at a client point of the window, through the system's input queue.
void RealClick(HWND hWnd, int x, int y) {
  // The click lands on whatever window is topmost at that point, so the target must be visible
  // there. A failed assertion leaves this helper alone and the calling test runs on, as gtest's
  // ASSERT macros just return from the function they stand in.
  ASSERT_TRUE(MoveCursorTo(hWnd, x, y));
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_MOUSE;
  in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // SendInput returns before the window has handled anything, so callers pump with PumpInputUntil
  // until the effect shows.
  SendInput(2, in, sizeof(INPUT));
}

void RealKey(WORD vk) {
  INPUT in[2] = {};
  in[0].type = in[1].type = INPUT_KEYBOARD;
  // No window is named: the key goes to whatever has the focus in the foreground. That makes it
  // fit for tests of where the focus went, unlike Key, which picks its target itself.
  in[0].ki.wVk = in[1].ki.wVk = vk;
  in[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, in, sizeof(INPUT));
}

// A combo that keeps the library's private messages it receives (and their three words).
class RecordingCombo : public CKwComboBox {
 public:
  // The words stay zero for the two messages that carry none, and for an auto-complete message
  // with a null lParam.
  struct Received {
    UINT message;
    WPARAM wParam;
    DWORD words[3];
  };
  std::vector<Received> received;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message is recorded before the base class handles it. Messages that the handling itself
    // sends therefore come later in `received`, and the order is the order of arrival.
    if (message == WM_KWCOMBO_SELENDOK || message == WM_KWCOMBO_SELENDCANCEL ||
        message == WM_KWCOMBO_AUTOCOMPLETE) {
      Received r = {message, wParam, {0, 0, 0}};
      if (message == WM_KWCOMBO_AUTOCOMPLETE && lParam) {
        // The lParam points at three DWORDs of the sender. They are copied during the call, since
        // nothing promises that they outlive it.
        const auto* words = reinterpret_cast<const DWORD*>(lParam);
        std::copy_n(words, 3, r.words);
      }
      received.push_back(r);
    }
    return CKwComboBox::WindowProc(message, wParam, lParam);
  }
};

class ComboBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    InitSkinFaces();
    host_.reset(new RecordingHost(420, 300));
  }
  void TearDown() override {
    // The popup belongs to the process and outlives the combo of a single test. It is hidden and
    // its owner cleared while that combo still exists, so the next test doesn't start with a popup
    // tied to a deleted object.
    if (CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox()) {
      popup->Show(FALSE);
      popup->ClearOwner();
    }
    // The combo goes before the host because its window is a child of the host's: destroying the
    // host first would take the window away under a living C++ object. The capture is released
    // last, for tests that end with a list open.
    combo_.reset();
    host_.reset();
    ReleaseCapture();
  }

  // A combo as the list control makes its in-place editor: 100 pixels for field and list.
  RecordingCombo* Make(std::initializer_list<const wchar_t*> items, BOOL dropList,
                       CRect rect = CRect(20, 20, 220, 120)) {
    // A second call within a test replaces the earlier combo, so pointers and handles taken from
    // that one are dead afterwards.
    combo_.reset(new RecordingCombo);
    // This has to be an EXPECT, as gtest's fatal assertions can't be used in a function that
    // returns a value.
    EXPECT_TRUE(combo_->CreateBox(rect, CWnd::FromHandle(host_->hwnd())));
    if (dropList) {
      // A drop list shows no edit, so the combo itself must hold the focus to get the keys.
      combo_->SetDropList(TRUE);
      combo_->SetFocus();
    }
    for (const wchar_t* item : items) combo_->AddString(item);
    PumpPending();
    // Whatever the parent heard during creation, focusing and filling is dropped here. A
    // CBN_SETFOCUS that a test sees later thus comes from the test's own action and not from the
    // SetFocus above.
    host_->records.clear();
    return combo_.get();
  }
  // The CBN_* codes the parent heard from the combo, in order.
  std::vector<UINT> Codes() const {
    std::vector<UINT> codes;
    for (const HostRecord& r : host_->Of(WM_COMMAND)) {
      // A control's WM_COMMAND has its window handle in lParam and the notification code in the
      // high word of wParam. The handle check keeps other children of the host out of the list.
      if (r.lParam == reinterpret_cast<LPARAM>(combo_->GetSafeHwnd())) codes.push_back(HIWORD(r.wParam));
    }
    return codes;
  }
  // How often the parent heard one code (an editable combo's edit also reports its writes).
  size_t CountOf(UINT code) const {
    const std::vector<UINT> codes = Codes();
    return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
  }
  void PressField() {
    // The press is sent straight to the window, so the real cursor may be anywhere. The point (10,
    // 5) lies in the field, left of the arrow button.
    combo_->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
    PumpPending();
  }
  CRect WindowRect(CWnd* wnd) const {
    CRect rc;
    wnd->GetWindowRect(&rc);
    return rc;
  }
  // The key target of the combo: its edit when it shows one.
  HWND KeyTarget() const {
    // The answer depends on the state at the moment of the call, so tests ask again after
    // switching the kind of combo and don't keep the handle.
    CInComboEdit* edit = combo_->GetInnerEdit();
    return edit->IsWindowVisible() ? edit->GetSafeHwnd() : combo_->GetSafeHwnd();
  }

  std::unique_ptr<RecordingHost> host_;
  std::unique_ptr<RecordingCombo> combo_;
};

}  // namespace

// First in this program: no editable combo has made the popup yet.
TEST_F(ComboBoxTest, ADropListDrawsItsOwnTextAndMakesNoPopup) {
  ASSERT_EQ(nullptr, CRunTimeListBox::GetRunTimeListBox());
  combo_.reset(new RecordingCombo);
  // For a child window the menu argument is the control id, here the 7 by which SkinDlgItem finds
  // the native combo.
  const HWND native = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST,
                                      20, 20, 150, 120, host_->hwnd(), reinterpret_cast<HMENU>(7),
                                      GetModuleHandleW(nullptr), nullptr);
  // Ownership passes from combo_ to the window with release(). combo_ is null from here on, so
  // TearDown doesn't delete an object that goes with its window.
  ASSERT_TRUE(CKwComboBox::SkinDlgItem(CWnd::FromHandle(host_->hwnd()), 7, combo_.release()));
  auto* combo = static_cast<CKwComboBox*>(CWnd::FromHandlePermanent(native));
  EXPECT_EQ(1, combo->GetDropListState());
  EXPECT_FALSE(combo->GetInnerEdit()->IsWindowVisible());
  EXPECT_EQ(nullptr, CRunTimeListBox::GetRunTimeListBox());
  combo->AddString(L"Bold");
  combo->SetCurSel(0, FALSE);
  combo->SetFace(GetDefaultFace(), TRUE);
  PumpPending();
  // The combo paints the field text itself: inside the field's frames not all is background.
  Capture shot(native);
  // The sampled columns 4 to 39 and the rows 3 pixels in from the field's top and bottom keep
  // clear of the frames and of the button at the right. A pixel that isn't the background colour
  // must then be text.
  const COLORREF back = GetDefaultFace()->crColor[IDS_COLOR_COMBOBOX];
  int inked = 0;
  for (int x = 4; x < 40; ++x)
    for (int y = 3; y < combo->GetFieldHeight() - 3; ++y) inked += shot.At(x, y) != back;
  EXPECT_GT(inked, 0);
  DestroyWindow(native);  // the combo deletes itself
}

TEST(ComboRulesTest, ListHeightsPlacesStepsAndTextCopies) {
  // The height is as many whole rows of 18 as fit, plus 2. From 80 pixels four rows fit, 4 * 18 +
  // 2 = 74; from 17 none fits and the 2 remain.
  EXPECT_EQ(20, ComboDropHeight(40 - 20, 18));
  EXPECT_EQ(74, ComboDropHeight(100 - 20, 18));
  EXPECT_EQ(2, ComboDropHeight(17, 18));

  // `above` starts as TRUE so that the first call is seen to write FALSE and not merely to leave
  // it alone.
  BOOL above = TRUE;
  const RECT window = {10, 100, 210, 120};
  // The list starts at the window's top plus the field height of 20. Here 120 + 56 = 176 fits into
  // 600. For the low window 580 + 56 = 636 doesn't, so the list ends at the window's top instead
  // and starts at 560 - 56 = 504.
  EXPECT_EQ(CRect(10, 120, 210, 176), CRect(ComboListRect(window, 20, 56, 600, above)));
  EXPECT_FALSE(above);
  const RECT low = {10, 560, 210, 580};
  EXPECT_EQ(CRect(10, 504, 210, 560), CRect(ComboListRect(low, 20, 56, 600, above)));
  EXPECT_TRUE(above);

  // A highlight of -1 means no row. Steps stop at both ends without wrapping, and from -1 either
  // direction gives row 0. A value past the end counts as the last row, so 9 of 5 going up gives
  // 3. An empty list gives -1 both ways.
  struct Step {
    int highlighted, count;
    BOOL down;
    int result;
  } const steps[] = {
      {-1, 5, TRUE, 0}, {4, 5, TRUE, 4}, {2, 5, TRUE, 3}, {0, 5, FALSE, 0},
      {-1, 5, FALSE, 0}, {3, 5, FALSE, 2}, {9, 5, FALSE, 3}, {-1, 0, FALSE, -1},
      {-1, 0, TRUE, -1}, {-7, 5, TRUE, 0},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.result, HighlightStep(s.highlighted, s.count, s.down))
        << s.highlighted << " of " << s.count << (s.down ? " down" : " up");
  }

  wchar_t buffer[8];
  // The '#' filling tells a written character from an untouched one, which matters for the size 0
  // case: there not even the terminator may be written.
  std::fill_n(buffer, 8, L'#');
  // The size includes the terminator but the result doesn't: 4 leaves room for "Ari" and the
  // closing zero, and 3 is returned.
  EXPECT_EQ(3, CopyTextToBuffer(L"Arial", 4, buffer));
  EXPECT_STREQ(L"Ari", buffer);
  std::fill_n(buffer, 8, L'#');
  EXPECT_EQ(0, CopyTextToBuffer(L"", 1, buffer));  // an empty text still ends the buffer
  EXPECT_EQ(L'\0', buffer[0]);
  std::fill_n(buffer, 8, L'#');
  EXPECT_EQ(0, CopyTextToBuffer(L"Arial", 0, buffer));
  EXPECT_EQ(L'#', buffer[0]);
  EXPECT_EQ(5, CopyTextToBuffer(L"Arial", 8, buffer));
  EXPECT_EQ(0, CopyTextToBuffer(L"Arial", 8, nullptr));

  const RECT owner = {50, 100, 250, 120};
  // The popup starts 1 below the owner and shows at most eight rows of 18, so ten entries give 144
  // and three give 54. At the bottom 761 + 54 = 815 is past 768, so the popup moves up and ends at
  // 741, 1 below the owner's top.
  EXPECT_EQ(CRect(50, 121, 250, 121 + 144), CRect(AutoCompletePopupRect(owner, 10, 768)));
  EXPECT_EQ(CRect(50, 121, 250, 121 + 54), CRect(AutoCompletePopupRect(owner, 3, 768)));
  const RECT bottom = {50, 740, 250, 760};
  EXPECT_EQ(CRect(50, 741 - 54, 250, 741), CRect(AutoCompletePopupRect(bottom, 3, 768)));
}

TEST_F(ComboBoxTest, CreateBoxCountsTheListAndShrinksToTheField) {
  Make({}, FALSE, CRect(20, 20, 220, 40));  // 20 pixels asked: 40 made
  const int field = combo_->GetFieldHeight();
  // The height given to CreateBox covers field and list together. What the field leaves is rounded
  // to whole rows and kept as the drop height, while the window itself shrinks to the field.
  EXPECT_EQ(ComboDropHeight(40 - field, 18), combo_->GetDropHeight());
  EXPECT_EQ(field, WindowRect(combo_.get()).Height());
  EXPECT_EQ(1, combo_->GetDlgCtrlID());
  EXPECT_EQ(static_cast<int>(CKwComboBox::kEditId), combo_->GetInnerEdit()->GetDlgCtrlID());
  // With this style the combo's own painting leaves out the area of its child windows, so it
  // doesn't draw over the edit.
  EXPECT_TRUE(combo_->GetStyle() & WS_CLIPCHILDREN);
  // The first editable combo made the process's popup.
  EXPECT_NE(nullptr, CRunTimeListBox::GetRunTimeListBox());

  Make({}, FALSE);
  EXPECT_EQ(ComboDropHeight(100 - combo_->GetFieldHeight(), 18), combo_->GetDropHeight());
}

TEST_F(ComboBoxTest, ItemsSelectionAndText) {
  Make({}, FALSE);
  // The result is not the index that a native combo would return: the first string gives 1
  // although it sits at index 0.
  EXPECT_EQ(1, combo_->AddString(L"Arial"));
  EXPECT_EQ(2, combo_->AddString(L"ABC"));
  EXPECT_EQ(3, combo_->AddString(L"宋体"));

  EXPECT_EQ(0, combo_->SetCurSel(0, TRUE));
  EXPECT_EQ(1u, CountOf(CBN_SELCHANGE));
  wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
  EXPECT_EQ(3, combo_->SendMessage(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)));
  EXPECT_STREQ(L"Ari", buffer);
  // The length is that of the full text, not of what the last WM_GETTEXT could fit into its
  // buffer.
  EXPECT_EQ(5, combo_->SendMessage(WM_GETTEXTLENGTH));

  host_->records.clear();
  combo_->SetCurSel(0, TRUE);  // same item, same text
  EXPECT_EQ(0u, CountOf(CBN_SELCHANGE));
  combo_->SetCurSel(-1, TRUE);
  EXPECT_EQ(1u, CountOf(CBN_SELCHANGE));
  EXPECT_EQ(-1, combo_->GetSelection());
  EXPECT_EQ(L"", TextOf(combo_->GetSafeHwnd()));

  // Exact, case-sensitive: abc puts its text into the edit but selects nothing.
  combo_->SetCurSel(2, FALSE);
  EXPECT_EQ(-1, combo_->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(L"abc")));
  EXPECT_EQ(L"abc", TextOf(combo_->GetInnerEdit()->GetSafeHwnd()));
  // Text and selection can differ: after the failed search the edit shows abc while item 2 is
  // still the selected one. Code that needs the item must ask for the selection and not look up
  // the text.
  EXPECT_EQ(2, combo_->GetSelection());
  EXPECT_EQ(1, combo_->SendMessage(CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>(L"ABC")));
  EXPECT_EQ(1, combo_->GetSelection());

  // An empty text answers 0 and still ends the buffer.
  combo_->GetInnerEdit()->SetWindowText(L"");
  buffer[0] = L'#';
  EXPECT_EQ(0, combo_->SendMessage(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(buffer)));
  EXPECT_EQ(L'\0', buffer[0]);
  buffer[0] = L'#';
  // A size of 0 leaves no room for a terminator, so the buffer must stay as it was.
  EXPECT_EQ(0, combo_->SendMessage(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)));
  EXPECT_EQ(L'#', buffer[0]);
}

TEST_F(ComboBoxTest, ItemHeightSetsFieldButtonAndRowsAndRefusesBelowOne) {
  Make({L"a", L"b", L"c", L"d", L"e", L"f"}, FALSE);
  EXPECT_EQ(24, combo_->SetItemHeight(24));
  EXPECT_EQ(24, combo_->GetFieldHeight());
  EXPECT_EQ(24, combo_->GetDropDown()->m_nRowHeight);
  CRect button;
  combo_->GetButtonRect(&button);
  // The button takes its width from the field height, 2 less than it, so a change of the item
  // height has to lay the button out again as well.
  EXPECT_EQ(24 - 2, button.Width());
  // The drop height still holds whole rows plus 2, now counted in rows of 24, and the list window
  // must already have that height although it is closed.
  EXPECT_EQ(0, (combo_->GetDropHeight() - 2) % 24);
  EXPECT_EQ(combo_->GetDropHeight(), WindowRect(combo_->GetDropDown()).Height());

  const int dropHeight = combo_->GetDropHeight();
  // A refused height returns -1 and leaves both field and list as the last good call set them.
  EXPECT_EQ(-1, combo_->SetItemHeight(0));
  EXPECT_EQ(-1, combo_->SetItemHeight(-3));
  EXPECT_EQ(24, combo_->GetFieldHeight());
  EXPECT_EQ(dropHeight, combo_->GetDropHeight());
}

// Laid out again while closed (resized, given another row height), a combo takes its hidden list
// along without making it the active window: the keys typed next still go to the field that had
// them.
TEST_F(ComboBoxTest, LaidOutAgainAClosedComboLeavesTheActiveWindowAndTheFocus) {
  Make({L"one", L"two", L"three"}, TRUE);
  // A plain edit beside the combo holds the focus, so focus or activation drawn away by the
  // combo's layout shows up as a change.
  const HWND field = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 200, 150, 24,
                                     host_->hwnd(), nullptr, GetModuleHandleW(nullptr), nullptr);
  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"resized", [&] { combo_->SetWindowPos(nullptr, 0, 0, 160, 100, SWP_NOMOVE | SWP_NOZORDER); }},
      {"moved and resized", [&] { combo_->MoveWindow(30, 40, 180, 100); }},
      {"rows made higher", [&] { combo_->SetItemHeight(22); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    SetForegroundWindow(host_->hwnd());
    // Activation may take a few messages to arrive, so it is awaited. The focus is set after it,
    // because becoming active can move the focus as well.
    ASSERT_TRUE(PumpInputUntil("the host to be active", [&] { return GetActiveWindow() == host_->hwnd(); }));
    SetFocus(field);
    step.act();
    PumpPending();
    EXPECT_EQ(host_->hwnd(), GetActiveWindow());
    EXPECT_EQ(host_->hwnd(), GetForegroundWindow());
    EXPECT_EQ(field, GetFocus());
    EXPECT_FALSE(combo_->GetDropDown()->IsWindowVisible());
  }
}

TEST_F(ComboBoxTest, APressOpensTheListBelowOrAboveNearTheScreenBottom) {
  Make({L"one", L"two", L"three"}, TRUE);
  PressField();
  EXPECT_EQ((std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}), Codes());
  ASSERT_TRUE(combo_->IsDropped());
  const CRect combo = WindowRect(combo_.get());
  const CRect list = WindowRect(combo_->GetDropDown());
  EXPECT_EQ(CRect(combo.left, combo.top + combo_->GetFieldHeight(), combo.right,
                  combo.top + combo_->GetFieldHeight() + std::min(3 * 18 + 2, combo_->GetDropHeight())),
            list);
  // The list window keeps its side in its user data: 0 when it hangs below the field, 1 when it
  // stands above.
  EXPECT_EQ(0, GetWindowLongPtrW(combo_->GetDropDown()->GetSafeHwnd(), GWLP_USERDATA));

  // A second press closes it and tells nobody; so does Escape.
  host_->records.clear();
  PressField();
  EXPECT_FALSE(combo_->IsDropped());
  EXPECT_FALSE(combo_->GetDropDown()->IsWindowVisible());
  EXPECT_TRUE(Codes().empty());
  PressField();
  host_->records.clear();
  Key(KeyTarget(), VK_ESCAPE);
  EXPECT_FALSE(combo_->IsDropped());
  EXPECT_FALSE(combo_->GetDropDown()->IsWindowVisible());
  EXPECT_TRUE(Codes().empty());
  ReleaseCapture();

  // Near the bottom of the screen the list opens above, its bottom on the combo's top.
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  // The combo lies 20 pixels down in the host, so at most 40 pixels of screen remain from its top.
  // The list needs 3 * 18 + 2 = 56 and can't go below.
  SetWindowPos(host_->hwnd(), nullptr, 0, screen - 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  PressField();
  const CRect low = WindowRect(combo_.get());
  const CRect raised = WindowRect(combo_->GetDropDown());
  EXPECT_EQ(low.top, raised.bottom);
  EXPECT_EQ(56, raised.Height());
  EXPECT_EQ(1, GetWindowLongPtrW(combo_->GetDropDown()->GetSafeHwnd(), GWLP_USERDATA));
}

TEST_F(ComboBoxTest, EnterAfterMovingTheHighlightTakesTheRow) {
  Make({L"one", L"two", L"three"}, TRUE);
  combo_->SetCurSel(0, FALSE);
  PressField();
  host_->records.clear();
  Key(KeyTarget(), VK_DOWN);
  // With the list open, CB_GETCURSEL answers the highlighted row and GetSelection the chosen item.
  // Down moves the first to 1 while the second stays 0 until Enter.
  EXPECT_EQ(1, combo_->SendMessage(CB_GETCURSEL));
  EXPECT_EQ(0, combo_->GetSelection());
  Key(KeyTarget(), VK_RETURN);
  // The records were cleared before the Down key, so these are the codes of both keys together.
  // The final CBN_SELCHANGE, for the choice, comes after CBN_CLOSEUP: a parent that reads the
  // choice at the close-up may be too early.
  EXPECT_EQ((std::vector<UINT>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}), Codes());
  EXPECT_EQ(1, combo_->GetSelection());
  EXPECT_EQ(L"two", TextOf(combo_->GetSafeHwnd()));
  EXPECT_FALSE(combo_->GetDropDown()->IsWindowVisible());
  EXPECT_EQ(combo_->GetFieldHeight(), WindowRect(combo_.get()).Height());
}

TEST_F(ComboBoxTest, APressOutsideKeepsTheChoiceAndSaysWhetherTheHighlightMoved) {
  Make({L"one", L"two", L"three"}, TRUE);
  combo_->SetCurSel(0, FALSE);
  PressField();
  Key(KeyTarget(), VK_DOWN);
  host_->records.clear();
  // The negative point lies outside the list. It is packed into 16-bit halves, so the list must
  // read the coordinates as signed or the press would seem to lie far to the lower right.
  combo_->GetDropDown()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, -5));
  // CBN_SELENDOK here says that the highlight had moved, not that the choice changed: the
  // selection stays 0 and no CBN_SELCHANGE is sent. Without the Down key the same press gives
  // CBN_SELENDCANCEL below.
  EXPECT_EQ((std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP}), Codes());
  EXPECT_EQ(0, combo_->GetSelection());
  EXPECT_EQ(L"one", TextOf(combo_->GetSafeHwnd()));
  EXPECT_EQ(0, combo_->SendMessage(CB_GETCURSEL));  // the highlight is back on the choice

  PressField();
  host_->records.clear();
  combo_->GetDropDown()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, -5));
  EXPECT_EQ((std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP}), Codes());
  ReleaseCapture();
}

TEST_F(ComboBoxTest, KeysAndTheWheelOnAClosedCombo) {
  Make({L"one", L"two", L"three"}, TRUE);
  combo_->SetCurSel(2, FALSE);
  Key(KeyTarget(), VK_DOWN);  // already the last item
  EXPECT_EQ(2, combo_->GetSelection());
  combo_->SetCurSel(0, FALSE);
  Key(KeyTarget(), VK_UP);  // already the first
  EXPECT_EQ(0, combo_->GetSelection());
  // A key at the end of the list changes nothing and so reports nothing, and SetCurSel with FALSE
  // is silent too.
  EXPECT_TRUE(Codes().empty());
  Key(KeyTarget(), VK_DOWN);
  EXPECT_EQ(1, combo_->GetSelection());
  EXPECT_EQ(std::vector<UINT>{CBN_SELCHANGE}, Codes());

  host_->records.clear();
  // The high word of wParam is the turn, 120 for one notch. A negative turn goes to the next item,
  // a positive one to the item before.
  combo_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(2, combo_->GetSelection());
  combo_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(1, combo_->GetSelection());
  EXPECT_EQ((std::vector<UINT>{CBN_SELCHANGE, CBN_SELCHANGE}), Codes());

  // A turn of 10 or less moves nothing but takes the highlighted row (type-ahead's).
  combo_->GetDropDown()->SetSel(0);
  combo_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 10), 0);
  // The choice was 1 and the highlight had been put on row 0, so the tiny turn brings the choice
  // to the highlight without stepping on from it.
  EXPECT_EQ(0, combo_->GetSelection());
}

TEST_F(ComboBoxTest, AnEmptyComboKeepsNoSelectionOnUpAndTheWheel) {
  Make({}, TRUE);
  // In a filled list a step up from no row gives row 0. With no items the selection must stay -1,
  // as row 0 would name an item that doesn't exist.
  Key(KeyTarget(), VK_UP);
  combo_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  combo_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  EXPECT_EQ(-1, combo_->GetSelection());
  EXPECT_EQ(-1, combo_->SendMessage(CB_GETCURSEL));
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ComboBoxTest, TypeAheadHighlightsWithoutChoosing) {
  Make({L"Apple", L"banana", L"Berry"}, FALSE);
  // A combo made a drop list by its style types ahead; one switched by SetDropList does not.
  combo_->SetDropList(TRUE);
  combo_->SetFocus();
  Deliver(combo_->GetSafeHwnd(), WM_CHAR, L'b');
  EXPECT_EQ(-1, combo_->SendMessage(CB_GETCURSEL));

  // Case is ignored, so "b" finds banana in row 1 and, on the next call, Berry in row 2.
  combo_->TypeAheadSelect(L"b");
  EXPECT_EQ(1, combo_->SendMessage(CB_GETCURSEL));
  combo_->TypeAheadSelect(L"b");  // a single letter looks past the highlighted row
  EXPECT_EQ(2, combo_->SendMessage(CB_GETCURSEL));
  // Two letters are matched as a prefix, not as the same letter pressed twice. No item begins with
  // "bb", so the highlight is taken away.
  combo_->TypeAheadSelect(L"bb");
  EXPECT_EQ(-1, combo_->SendMessage(CB_GETCURSEL));
  EXPECT_EQ(-1, combo_->GetSelection());
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ComboBoxTest, TypingIntoAComboThatHadASelectionClearsIt) {
  Make({L"Arial", L"Tahoma"}, FALSE);
  combo_->SetCurSel(1, FALSE);
  const HWND edit = combo_->GetInnerEdit()->GetSafeHwnd();
  Deliver(edit, WM_KEYDOWN, 'X', 1);
  // The text is set outright between the key's press and its release, so the result doesn't hang
  // on which character the press produced.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"TahomaX"));
  Deliver(edit, WM_KEYUP, 'X', 0xC0000001);
  EXPECT_EQ(-1, combo_->GetSelection());
  EXPECT_NE(0u, host_->Of(WM_COMMAND).size());
  // The last code is the one that is checked, as the edit also reports the earlier writes made by
  // selecting an item and by the key press.
  EXPECT_EQ(CBN_EDITCHANGE, Codes().back());
}

TEST_F(ComboBoxTest, AutoCompleteListsMatchesAndTakesAClickedEntry) {
  Make({L"Abc", L"xab", L"Abd"}, FALSE);
  combo_->SetAutoComplete(TRUE);
  CInComboEdit* edit = combo_->GetInnerEdit();
  edit->SetFocus();
  ASSERT_EQ(edit->GetSafeHwnd(), GetFocus());
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  ASSERT_NE(nullptr, popup);

  edit->SetWindowText(L"ab");
  PumpPending();
  ASSERT_TRUE(popup->IsWindowVisible());
  // The typed text must stand at the start of an item, in either case: "ab" takes Abc and Abd but
  // not xab, which has it further in.
  ASSERT_EQ(2, popup->GetEntryCount());
  EXPECT_EQ(CString(L"Abc"), popup->GetEntry(0).strText);
  EXPECT_EQ(0, popup->GetEntry(0).nData);
  // nData is the item's index in the combo, not the row in the popup. Row 1 holds item 2 because
  // xab was left out, and the choice is made by this index.
  EXPECT_EQ(2, popup->GetEntry(1).nData);
  const CRect owner = WindowRect(combo_.get());
  EXPECT_EQ(CRect(owner.left, owner.bottom + 2, owner.right, owner.bottom + 2 + 36),
            WindowRect(popup));

  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(popup->GetSafeHwnd(), nullptr, &alpha, &flags));
  // The popup lets a little of what is behind it show through, 220 of 255, while the tip window is
  // fully opaque.
  EXPECT_EQ(220, alpha);
  EXPECT_EQ(static_cast<DWORD>(LWA_ALPHA), flags & LWA_ALPHA);
  ASSERT_TRUE(GetLayeredWindowAttributes(combo_->GetTipWnd()->GetSafeHwnd(), nullptr, &alpha,
                                         &flags));
  EXPECT_EQ(255, alpha);

  // A click on the second entry: SELENDOK with its item, then {3, 0, 0}.
  combo_->received.clear();
  // A popup row is taken when the button goes up. With rows of 18, y = 23 falls into the second
  // one.
  popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 18 + 5));
  PumpPending();
  ASSERT_EQ(2u, combo_->received.size());
  EXPECT_EQ(WM_KWCOMBO_SELENDOK, combo_->received[0].message);
  // The message carries the item index 2 and not the clicked row 1.
  EXPECT_EQ(2u, combo_->received[0].wParam);
  EXPECT_EQ(WM_KWCOMBO_AUTOCOMPLETE, combo_->received[1].message);
  EXPECT_EQ(3u, combo_->received[1].words[0]);
  EXPECT_EQ(0u, combo_->received[1].words[1]);
  EXPECT_EQ(0u, combo_->received[1].words[2]);
  EXPECT_EQ(2, combo_->GetSelection());
  EXPECT_EQ(L"Abd", TextOf(edit->GetSafeHwnd()));
  // Both ends start at 9, a value beyond the text, so the check proves that EM_GETSEL wrote them.
  // The taken text "Abd" is selected from 0 to 3, and typing on would replace it.
  DWORD start = 9, end = 9;
  edit->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(0u, start);
  EXPECT_EQ(3u, end);
  EXPECT_FALSE(popup->IsWindowVisible());  // and writing the text started no new auto-complete
  EXPECT_EQ(nullptr, popup->GetOwnerCombo());
}

TEST_F(ComboBoxTest, AutoCompleteOfTenRowsScrollsAndAPressOutsideCancels) {
  Make({}, FALSE);
  for (int i = 0; i < 10; ++i) {
    CString text;
    text.Format(L"Font %d", i);
    combo_->AddString(text);
  }
  combo_->SetAutoComplete(TRUE);
  combo_->GetInnerEdit()->SetFocus();
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  combo_->GetInnerEdit()->SetWindowText(L"f");
  PumpPending();
  ASSERT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(144, WindowRect(popup).Height());
  CWnd* bar = popup->GetDlgItem(CRunTimeListBox::kScrollBarId);
  ASSERT_NE(nullptr, bar);
  SCROLLINFO info = {sizeof(info), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(bar->GetSafeHwnd(), SB_CTL, &info));
  // The popup shows eight of ten entries, so the page is 8 and the range runs from 0 to 9. The
  // highest top row is then 9 - 8 + 1 = 2.
  EXPECT_EQ(8u, info.nPage);
  EXPECT_EQ(9, info.nMax);
  EXPECT_FALSE(WindowRect(bar).IsRectEmpty());

  // Keys move the popup's highlight; Enter takes it.
  const HWND edit = combo_->GetInnerEdit()->GetSafeHwnd();
  // The popup opens with row 0 highlighted, so nine steps reach row 9. Showing that row at the
  // bottom of eight puts row 2 at the top.
  for (int i = 0; i < 9; ++i) Key(edit, VK_DOWN);
  EXPECT_EQ(9, popup->m_nHighlight);
  EXPECT_EQ(2, popup->m_nTopEntry);

  combo_->received.clear();
  popup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-20, -20));
  ASSERT_EQ(2u, combo_->received.size());
  EXPECT_EQ(WM_KWCOMBO_SELENDCANCEL, combo_->received[0].message);
  EXPECT_EQ(WM_KWCOMBO_AUTOCOMPLETE, combo_->received[1].message);
  // The first word tells how the popup closed: 4 for this cancel, where a taken entry gave 3.
  EXPECT_EQ(4u, combo_->received[1].words[0]);
  EXPECT_FALSE(popup->IsWindowVisible());
  EXPECT_EQ(-1, combo_->GetSelection());

  // Near the bottom of the screen the popup goes above the combo.
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  SetWindowPos(host_->hwnd(), nullptr, 0, screen - 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  combo_->GetInnerEdit()->SetFocus();
  combo_->GetInnerEdit()->SetWindowText(L"F");
  PumpPending();
  ASSERT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(WindowRect(combo_.get()).top + 2, WindowRect(popup).bottom);
  Key(edit, VK_DOWN);
  Key(edit, VK_RETURN);
  // One step down from the highlighted row 0 is row 1, and as all ten items match, row and item
  // index are the same here.
  EXPECT_EQ(1, combo_->GetSelection());
  EXPECT_EQ(L"Font 1", TextOf(edit));
  EXPECT_FALSE(popup->IsWindowVisible());
}

// Right after a row is clicked in a drop list or an editable combo's list, Enter and Esc reach
// the dialog's default buttons, with no click on the dialog first.
TEST_F(ComboBoxTest, EnterAndEscReachTheDialogRightAfterAChoice) {
  KeyCountingDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_COMBO_KEYS_DIALOG, CWnd::FromHandle(host_->hwnd())));
  for (UINT id : {IDC_C_EFFECT, IDC_C_FONT}) {
    auto* combo = new CKwComboBox;
    ASSERT_TRUE(CKwComboBox::SkinDlgItem(&dialog, id, combo));
    for (const wchar_t* item : {L"无", L"阴影", L"描边"}) combo->AddString(item);
  }
  // The clicks below go through the real input queue, so the dialog must lie above other windows
  // to receive them.
  dialog.SetWindowPos(&CWnd::wndTopMost, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(dialog.GetSafeHwnd());
  ASSERT_TRUE(PumpInputUntil("the dialog to be active",
                             [&] { return GetActiveWindow() == dialog.GetSafeHwnd(); }));
  // The totals grow with each key, and the wait below compares both. A key that reached the wrong
  // handler would therefore fail the test as surely as one that got lost.
  int expectedOks = 0, expectedCancels = 0;
  for (UINT id : {IDC_C_EFFECT, IDC_C_FONT}) {
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
      SCOPED_TRACE(testing::Message() << "combo " << id << ", key " << key);
      auto* combo = static_cast<CKwComboBox*>(CWnd::FromHandlePermanent(dialog.GetDlgItem(id)->GetSafeHwnd()));
      CRect field;
      combo->GetFieldRect(&field);
      RealClick(combo->GetSafeHwnd(), field.right - 6, field.CenterPoint().y);  // the arrow
      ASSERT_TRUE(PumpInputUntil("the drop-down list to show",
                                 [&] { return combo->GetDropDown()->IsWindowVisible() != FALSE; }));
      // With rows of 18, y = 27 is the middle of the second row, item 1, for which the following
      // wait looks.
      RealClick(combo->GetDropDown()->GetSafeHwnd(), 20, 18 + 9);
      ASSERT_TRUE(PumpInputUntil("the clicked row to be chosen",
                                 [&] { return combo->GetSelection() == 1; }));
      EXPECT_FALSE(combo->GetDropDown()->IsWindowVisible());
      RealKey(key);
      (key == VK_RETURN ? expectedOks : expectedCancels) += 1;
      EXPECT_TRUE(PumpInputUntil(
          "the key to end the dialog",
          [&] { return dialog.oks == expectedOks && dialog.cancels == expectedCancels; }))
          << "focus " << ClassOf(GetFocus()) << ", active " << GetActiveWindow() << ", dialog "
          << dialog.GetSafeHwnd() << ", combo " << combo->GetSafeHwnd();
      if (id == IDC_C_EFFECT && key == VK_RETURN) {
        SaveSampleScreenshot(ScreenRect(dialog), L"combo-keys-after-choice.bmp");
      }
      // The next round waits for item 1 to be chosen. Without this reset that wait would end at
      // once on the old choice.
      combo->SetCurSel(-1, FALSE);
    }
  }
  ReleaseCapture();
  // Neither key closes the dialog, so it is destroyed here. The two skinned combos go with it, so
  // there is no delete for them.
  dialog.DestroyWindow();
  PumpPending();
}

TEST_F(ComboBoxTest, DialogCombosAreTakenOverAndAMemberIsBroughtUpToDate) {
  RecordingCombo member;
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_COMBO_DIALOG, CWnd::FromHandle(host_->hwnd())));
  const HWND size = ::GetDlgItem(dialog.GetSafeHwnd(), IDC_C_SIZE);
  // These are plain messages to the still native combo, sent before it is skinned, so that the
  // takeover has items and a selection to copy. As text they sort to 10, 12, 9.
  for (const wchar_t* s : {L"12", L"9", L"10"}) SendMessageW(size, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(size, CB_SETCURSEL, 1, 0);  // "12" (the native list sorts)
  dialog.SetDlgItemText(IDC_C_FONT, L"宋体");

  // The dialog's member is bound first, the skin pass's fresh combo then finds it.
  ASSERT_TRUE(member.AttachDlgItem(IDC_C_FONT, &dialog));
  auto* fresh = new CKwComboBox;
  // A false result means that the control already belongs to another object and that `fresh` was
  // not taken. The caller still owns it, and the test binds it to the size combo further down.
  EXPECT_FALSE(CKwComboBox::SkinDlgItem(&dialog, IDC_C_FONT, fresh));
  EXPECT_NE(nullptr, member.GetDropDown()->GetSafeHwnd());
  EXPECT_TRUE(member.GetInnerEdit()->GetStyle() & WS_VISIBLE);
  // The text set through the dialog isn't among the items, as the list is empty, so there is text
  // without a selection.
  EXPECT_EQ(-1, member.GetSelection());
  EXPECT_EQ(member.GetTipWnd(), member.GetDropDown()->m_pTipWnd);
  EXPECT_FALSE(member.AttachDlgItem(IDC_C_FONT, &dialog));  // after the skin pass
  EXPECT_EQ(&member, CWnd::FromHandlePermanent(::GetDlgItem(dialog.GetSafeHwnd(), IDC_C_FONT)));
  member.AddString(L"黑体");
  EXPECT_EQ(0, member.SetCurSel(0, TRUE));

  // A sorted native combo: items, text and selection copied, later items sorted in.
  ASSERT_TRUE(CKwComboBox::SkinDlgItem(&dialog, IDC_C_SIZE, fresh));
  EXPECT_EQ(3, fresh->GetCount());
  EXPECT_EQ(1, fresh->GetSelection());
  fresh->AddString(L"11");
  CString second;
  fresh->GetLBText(1, second);
  // The combo goes on sorting as text after the takeover: 11 comes between 10 and 12, at index 1.
  EXPECT_EQ(CString(L"11"), second);
  EXPECT_EQ(GetDefaultFace(), fresh->GetFace());

  auto* list = new CKwComboBox;
  ASSERT_TRUE(CKwComboBox::SkinDlgItem(&dialog, IDC_C_EFFECT, list));
  EXPECT_EQ(1, list->GetDropListState());
  dialog.DestroyWindow();  // the skinned combos delete themselves
  PumpPending();
}

// A dialog without a skin pass (a child dialog such as a toolbar) binds its members alone: they
// get their parts at once, so a drop list shows its text and opens its list, and an editable one
// shows its edit.
TEST_F(ComboBoxTest, MembersOfADialogWithoutASkinPassShowTheirTextAndOpen) {
  // These two are plain locals and not freed by their windows. The dialog is destroyed at the end
  // of the test while both objects are still alive.
  CKwComboBox effect, font;
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_COMBO_DIALOG, CWnd::FromHandle(host_->hwnd())));
  ASSERT_TRUE(effect.AttachDlgItem(IDC_C_EFFECT, &dialog));
  ASSERT_TRUE(font.AttachDlgItem(IDC_C_FONT, &dialog));
  EXPECT_EQ(1, effect.GetDropListState());
  ASSERT_NE(nullptr, effect.GetDropDown()->GetSafeHwnd());
  ASSERT_NE(nullptr, font.GetInnerEdit()->GetSafeHwnd());
  for (const wchar_t* e : {L"普通", L"空心"}) effect.AddString(e);
  dialog.SetWindowPos(&CWnd::wndTopMost, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  PumpPending();
  EXPECT_TRUE(font.GetInnerEdit()->IsWindowVisible());

  // A drop list with items but no choice paints no text, which gives the later counts a base of
  // zero.
  EXPECT_EQ(0, ComboFieldTextPixels(effect));
  EXPECT_EQ(1, effect.SetCurSel(1, FALSE));
  EXPECT_GT(ComboFieldTextPixels(effect), 10);
  effect.SetText(L"");
  EXPECT_EQ(0, ComboFieldTextPixels(effect));
  // The text isn't one of the two items, so the field paints what it was given and not just the
  // text of a chosen item.
  effect.SetText(L"阴影");
  EXPECT_GT(ComboFieldTextPixels(effect), 10);
  font.SetText(L"宋体");
  CString text;
  font.GetInnerEdit()->GetWindowText(text);
  EXPECT_EQ(CString(L"宋体"), text);

  effect.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  PumpPending();
  EXPECT_TRUE(effect.IsDropped());
  EXPECT_TRUE(effect.GetDropDown()->IsWindowVisible());
  ReleaseCapture();
  dialog.DestroyWindow();
  PumpPending();
}

TEST_F(ComboBoxTest, ADialogWithAnOpenListAndThePopupLooksRight) {
  CDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_COMBO_DIALOG, CWnd::FromHandle(host_->hwnd())));
  CKwComboBox* combos[3] = {new CKwComboBox, new CKwComboBox, new CKwComboBox};
  const UINT ids[3] = {IDC_C_FONT, IDC_C_SIZE, IDC_C_EFFECT};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(CKwComboBox::SkinDlgItem(&dialog, ids[i], combos[i]));
    combos[i]->SetFace(GetDefaultFace(), TRUE);
  }
  for (const wchar_t* f : {L"宋体", L"黑体", L"楷体", L"Arial", L"Arial Black", L"Tahoma"})
    combos[0]->AddString(f);
  for (const wchar_t* s : {L"9", L"10", L"12", L"14"}) combos[1]->AddString(s);
  for (const wchar_t* e : {L"无", L"阴影", L"描边", L"发光", L"浮雕", L"倒影"}) combos[2]->AddString(e);
  // This combo sorts its items as text, giving 10, 12, 14, 9, so index 2 is 14 and not the third
  // string added.
  combos[1]->SetCurSel(2, FALSE);
  combos[2]->SetCurSel(1, FALSE);
  dialog.SetWindowPos(&CWnd::wndTopMost, 20, 20, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  PumpPending();

  combos[0]->SetAutoComplete(TRUE);
  combos[0]->GetInnerEdit()->SetFocus();
  // Two of the six fonts begin with the letter, Arial and Arial Black, so the popup has two rows.
  combos[0]->GetInnerEdit()->SetWindowText(L"a");
  PumpPending();
  CRunTimeListBox* popup = CRunTimeListBox::GetRunTimeListBox();
  ASSERT_TRUE(popup->IsWindowVisible());
  EXPECT_EQ(2, popup->GetEntryCount());
  combos[2]->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 5));
  // With rows of 18 the point y = 59 lies in the fourth row, which puts the highlight away from
  // the chosen second one.
  combos[2]->GetDropDown()->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 3 * 18 + 5));
  ASSERT_TRUE(combos[2]->GetDropDown()->IsWindowVisible());
  ASSERT_TRUE(popup->IsWindowVisible());
  // Pressing the other combo activated the dialog, which rose above the (unowned) popup.
  popup->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // All three windows are repainted at once, without waiting for queued paint messages, so the
  // picture doesn't catch one of them half drawn. The list also gets its frame redrawn.
  dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  popup->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  combos[2]->GetDropDown()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  PumpFor(100);

  CRect area = WindowRect(&dialog);
  const CRect popupRect = WindowRect(popup);
  const CRect listRect = WindowRect(combos[2]->GetDropDown());
  // The list and the popup can reach beyond the dialog, so the captured area is the union of the
  // three rectangles with a margin of 4 around it.
  area.UnionRect(&area, &popupRect);
  area.UnionRect(&area, &listRect);
  area.InflateRect(4, 4);
  EXPECT_TRUE(SaveScreenArea(area, COMBO_DIALOG_SHOT_PATH));
  SaveSampleScreenshot(area, L"combo-dialog.bmp");

  ReleaseCapture();
  dialog.DestroyWindow();
  PumpPending();
}

TEST_F(ComboBoxTest, HoverShowsACutOffTextInTheTipUntilTheTimerSeesThePointerLeave) {
  Make({L"a text far wider than the combo can show in its field"}, TRUE, CRect(20, 20, 120, 120));
  combo_->SetCurSel(0, FALSE);
  // The real cursor is moved as well as the message sent: the move message starts the hover, but
  // the timer looks at where the pointer actually is.
  ASSERT_TRUE(MoveCursorTo(combo_->GetSafeHwnd(), 10, 5));
  combo_->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(0, combo_->GetHoverPart());
  CKwTipWnd* tip = combo_->GetTipWnd();
  ASSERT_TRUE(tip->IsWindowVisible());
  // The tip's upper left corner lies on the combo's, so the full text appears over the cut-off
  // one.
  EXPECT_EQ(ScreenPoint(combo_->GetSafeHwnd(), 0, 0).x, WindowRect(tip).left);
  EXPECT_EQ(ScreenPoint(combo_->GetSafeHwnd(), 0, 0).y, WindowRect(tip).top);

  // The hover timer is id 1; while the pointer stays it changes nothing.
  combo_->SendMessage(WM_TIMER, CKwComboBox::kHoverTimerId, 0);
  EXPECT_EQ(0, combo_->GetHoverPart());
  // The new point is still inside the host but far from the combo, and no mouse message tells the
  // combo so. The timer is what notices it.
  ASSERT_TRUE(MoveCursorTo(host_->hwnd(), 400, 280));
  combo_->SendMessage(WM_TIMER, CKwComboBox::kHoverTimerId, 0);
  EXPECT_EQ(-1, combo_->GetHoverPart());
  EXPECT_FALSE(tip->IsWindowVisible());
  // KillTimer fails for a timer that doesn't exist, which shows that the combo stopped its own
  // when the hover ended.
  EXPECT_FALSE(KillTimer(combo_->GetSafeHwnd(), CKwComboBox::kHoverTimerId));  // already gone

  // Alt+Down opens the list as a press on the field does.
  host_->records.clear();
  // Bit 29 of the lParam says that Alt is held and the low word is a repeat count of one.
  Deliver(combo_->GetSafeHwnd(), WM_SYSKEYDOWN, VK_DOWN, 0x20000001);
  EXPECT_TRUE(combo_->IsDropped());
  EXPECT_EQ((std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN}), Codes());
  ReleaseCapture();
}
