// Text boxes on a real page canvas: the canvas builds them from the shown page, and they are typed
// into, clicked, driven by keys and the clipboard, and looked at. The application object exists
// (as in the program, a global) but is never run; the test gives it a book and a parent window.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "author/CKwTextEditWnd.h"
#include "author/CPagoraApp.h"
#include "author/CPagoraAreaDlg.h"
#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/CharPainter.h"
#include "book/NewBook.h"
#include "book/TextBoxLayout.h"
#include "bookview/CKwScrollPanel.h"
#include "bookview/CPagoraAreaShowDlg.h"
#include "controls/CKwSysCtrlFace.h"
#include "resources/author/resource.h"
#include "tests/author/CanvasFixture.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/SizedChars.h"
#include "tests/controls/Screenshot.h"

CPagoraApp theApp;

namespace {

constexpr int kFirstBox = 3124;
const RECT kLeftBox = {40, 40, 240, 240};    // multi-line, framed
const RECT kRightBox = {300, 40, 500, 240};  // multi-line, no frame

// Holds Ctrl and Shift in the thread's key state while the key goes to the window.
void SendKey(HWND hWnd, UINT nKey, bool bCtrl = false, bool bShift = false) {
  BYTE keys[256];
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = bCtrl ? 0x80 : 0;
  keys[VK_SHIFT] = bShift ? 0x80 : 0;
  ::SetKeyboardState(keys);
  ::SendMessageW(hWnd, WM_KEYDOWN, nKey, 1);
  keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
}

void Type(HWND hWnd, const std::wstring& text) {
  for (wchar_t ch : text) ::SendMessageW(hWnd, WM_CHAR, ch, 1);
}

void PutClipboardBytes(HWND hOwner, const std::vector<char>& bytes) {
  ASSERT_TRUE(::OpenClipboard(hOwner));
  ::EmptyClipboard();
  HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  memcpy(::GlobalLock(hBlock), bytes.data(), bytes.size());
  ::GlobalUnlock(hBlock);
  ::SetClipboardData(CF_TEXT, hBlock);
  ::CloseClipboard();
}

// The clipboard's CF_TEXT up to its terminator; "<none>" when it holds no text.
std::string ClipboardBytes() {
  std::string bytes = "<none>";
  if (!::OpenClipboard(nullptr)) return bytes;
  if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
    bytes = static_cast<const char*>(::GlobalLock(hData));
    ::GlobalUnlock(hData);
  }
  ::CloseClipboard();
  return bytes;
}

std::string Ansi(const std::wstring& text) {
  char buffer[256] = {};
  ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, buffer, sizeof buffer, nullptr, nullptr);
  return buffer;
}

class TextBoxWindows : public CanvasFixture {
 protected:
  void SetUp() override {
    OpenParent();
    theApp.curFormat = FreshLineEnd();
    OpenPanel();
    panel.MoveWindow(0, 0, 1200, 900);
    BookPage& page = Content()[0];
    page.arrBoxRect = {kLeftBox, kRightBox};
    page.arrBoxStyle = {TextBoxStyle::MultiLine, TextBoxStyle::MultiLineNoFrame};
    page.arrBoxText = {TextOf(L"ab\ncd\n"), TextOf(L"xyz\n")};
  }
  CKwTextEditWnd* Box(int n) {
    return dynamic_cast<CKwTextEditWnd*>(
        CWnd::FromHandlePermanent(::GetDlgItem(canvas.m_hWnd, kFirstBox + n)));
  }
  HWND BoxWnd(int n) { return ::GetDlgItem(canvas.m_hWnd, kFirstBox + n); }
  std::wstring Text(int n) { return CharsOf(Box(n)->m_block.chars); }
  std::wstring Selected(int n) {
    std::wstring text;
    for (const CharItem& item : Box(n)->m_block.chars)
      if (item.bSelected) text += item.ch;
    return text;
  }
  void ShowContent() { canvas.ShowPage(SectionId::Content, 0); }
  // The caret of box n before character i.
  void CaretBefore(int n, size_t i) {
    const RECT& rc = Box(n)->m_block.chars[i].rcBox;
    Box(n)->m_ptCaret = POINT{rc.left, rc.top};
  }
  void Click(HWND hWnd, POINT pt) {
    ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    ::SendMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  }
  // The requests the boxes posted to the canvas, in order.
  std::vector<WPARAM> TakeRequests() {
    std::vector<WPARAM> requests;
    MSG msg;
    while (::PeekMessageW(&msg, canvas.m_hWnd, WM_TEXTBOX_REQUEST, WM_TEXTBOX_REQUEST, PM_REMOVE))
      requests.push_back(msg.wParam);
    return requests;
  }

};

TEST_F(TextBoxWindows, CanvasBuildsOneBoxPerTextRectangleWithTheFirstActive) {
  ShowContent();
  ASSERT_EQ(2u, canvas.m_arrTextBoxes.size());
  for (int n = 0; n < 2; ++n) {
    ASSERT_NE(nullptr, Box(n)) << n;
    EXPECT_EQ(kFirstBox + n, canvas.m_arrTextBoxes[n].nId);
    CRect rc;
    ::GetWindowRect(BoxWnd(n), &rc);
    canvas.ScreenToClient(&rc);
    EXPECT_EQ(CRect(n ? kRightBox : kLeftBox), rc);
    EXPECT_EQ(canvas.m_hWnd, Box(n)->m_block.owner);
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
              ::GetWindowLongW(BoxWnd(n), GWL_STYLE) & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN));
    EXPECT_EQ(static_cast<LRESULT>(DLGC_WANTALLKEYS), ::SendMessageW(BoxWnd(n), WM_GETDLGCODE, 0, 0));
  }
  EXPECT_EQ(1, Box(0)->m_bFramed);
  EXPECT_EQ(0, Box(1)->m_bFramed);
  EXPECT_EQ(1, Box(0)->m_bActive);
  EXPECT_EQ(0, Box(1)->m_bActive);
  EXPECT_EQ(BoxWnd(0), ::GetFocus());
  const RECT& last = Box(0)->m_block.chars.back().rcBox;
  EXPECT_EQ(last.left, Box(0)->m_ptCaret.x);
  EXPECT_EQ(last.top, Box(0)->m_ptCaret.y);
  EXPECT_EQ(static_cast<ULONG_PTR>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW),
            ::GetClassLongPtrW(BoxWnd(0), GCL_STYLE));
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(::LoadCursorW(nullptr, IDC_IBEAM)),
            ::GetClassLongPtrW(BoxWnd(0), GCLP_HCURSOR));
  EXPECT_EQ(static_cast<ULONG_PTR>(COLOR_WINDOW + 1), ::GetClassLongPtrW(BoxWnd(0), GCLP_HBRBACKGROUND));

  // Another page replaces them; the catalog page has none.
  const HWND hOld = BoxWnd(0);
  canvas.ShowPage(SectionId::Cover, 0);
  EXPECT_FALSE(::IsWindow(hOld));
  EXPECT_EQ(4u, canvas.m_arrTextBoxes.size());
  EXPECT_NE(nullptr, Box(3));
  canvas.ShowPage(SectionId::Catlog, 0);
  EXPECT_TRUE(canvas.m_arrTextBoxes.empty());
  EXPECT_EQ(0, canvas.m_nTextBoxCount);
}

TEST_F(TextBoxWindows, TypedTextFlowsBackIntoThePageOnlyWhenTheBookIsModified) {
  ShowContent();
  CaretBefore(1, 3);
  Type(BoxWnd(1), L"Q");  // typing marks the book
  EXPECT_EQ(1, theApp.doc.bModified);
  canvas.ShowPage(SectionId::Cover, 0);
  EXPECT_EQ(L"xyzQ\n", CharsOf(Content()[0].arrBoxText[1]));

  theApp.doc.bModified = 0;
  ShowContent();
  Box(0)->m_block.chars.front().ch = L'Z';  // a change the book was not told of
  canvas.ShowPage(SectionId::Cover, 0);
  EXPECT_EQ(L"ab\ncd\n", CharsOf(Content()[0].arrBoxText[0]));
}

// Deleting the first content page shows its successor without writing the deleted page's boxes
// into it.
TEST_F(TextBoxWindows, DeletingTheFirstPageKeepsItsTextOutOfTheNext) {
  AppendPage(theApp.doc, theApp.doc.sections[SectionId::Content], BookType::Normal);
  Content()[1] = Content()[0];
  Content()[1].arrBoxText[0] = TextOf(L"next\n");
  ShowContent();
  Type(BoxWnd(0), L"!");
  canvas.DeletePage();
  ASSERT_EQ(1u, Content().size());
  EXPECT_EQ(L"next\n", CharsOf(Content()[0].arrBoxText[0]));
  EXPECT_EQ(L"next\n", Text(0));
}

TEST_F(TextBoxWindows, FirstClickActivatesTheBoxAndAlwaysLoadsTheFormat) {
  ShowContent();
  Box(1)->m_block.chars[1].nColor = 7;
  CaretBefore(1, 2);  // the caret already stands where the click lands
  theApp.curFormat.nColor = 3;
  Click(BoxWnd(1), Box(1)->m_ptCaret);
  EXPECT_EQ(0, Box(0)->m_bActive);
  EXPECT_EQ(1, Box(1)->m_bActive);
  EXPECT_EQ(BoxWnd(1), ::GetFocus());
  EXPECT_EQ(7, theApp.curFormat.nColor);

  // Once active, a click on the caret's own place leaves the format alone; elsewhere it loads.
  theApp.curFormat.nColor = 3;
  Click(BoxWnd(1), Box(1)->m_ptCaret);
  EXPECT_EQ(3, theApp.curFormat.nColor);
  Click(BoxWnd(1), POINT{150, 10});
  EXPECT_EQ(0, theApp.curFormat.nColor);
  EXPECT_EQ(Box(1)->m_block.chars[3].rcBox.left, Box(1)->m_ptCaret.x);  // on the line end

  // Clicking the first box again makes it the only active one.
  Click(BoxWnd(0), POINT{5, 10});
  EXPECT_EQ(1, Box(0)->m_bActive);
  EXPECT_EQ(0, Box(1)->m_bActive);
}

TEST_F(TextBoxWindows, DraggingSelectsFromThePressAndShiftClickKeepsTheSelection) {
  ShowContent();
  const HWND hBox = BoxWnd(0);
  ::SendMessageW(hBox, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  ::SendMessageW(hBox, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(21, 40));
  ::SendMessageW(hBox, WM_LBUTTONUP, 0, MAKELPARAM(21, 40));
  EXPECT_EQ(L"ab\ncd", Selected(0));
  EXPECT_EQ(0, Box(0)->m_bMouseDown);
  ::SendMessageW(hBox, WM_MOUSEMOVE, 0, MAKELPARAM(50, 60));  // no button: nothing grows
  EXPECT_EQ(L"ab\ncd", Selected(0));

  BYTE keys[256];
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  ::SetKeyboardState(keys);
  Click(hBox, POINT{11, 10});
  keys[VK_SHIFT] = 0;
  ::SetKeyboardState(keys);
  EXPECT_EQ(L"ab\ncd", Selected(0));
  Click(hBox, POINT{11, 10});
  EXPECT_EQ(L"", Selected(0));
}

TEST_F(TextBoxWindows, TypingInsertsCopiesOfTheCurrentFormatAndIgnoresCommandCodes) {
  ShowContent();
  const HWND hBox = BoxWnd(1);
  CaretBefore(1, 3);
  theApp.curFormat.nColor = 2;
  theApp.curFormat.nFont = 1;
  Type(hBox, L"k");
  EXPECT_EQ(L"xyzk\n", Text(1));
  const CharItem& typed = Box(1)->m_block.chars[3];
  EXPECT_EQ(2, typed.nColor);
  EXPECT_EQ(1, typed.nFont);
  EXPECT_GT(typed.rcBox.right - typed.rcBox.left, 0);

  // Ctrl+B is text; Ctrl+A, C, N, O, P, R, S, V, X, Escape and a NUL (Ctrl+@) are not.
  Type(hBox, std::wstring(1, wchar_t(2)));
  for (wchar_t code : {0, 1, 3, 14, 15, 16, 18, 19, 22, 24, 27}) Type(hBox, std::wstring(1, code));
  EXPECT_EQ(std::wstring(L"xyzk") + wchar_t(2) + L"\n", Text(1));

  // Enter is a line end, 12 wide; Backspace takes the character before the caret.
  Type(hBox, L"\r");
  EXPECT_EQ(std::wstring(L"xyzk") + wchar_t(2) + L"\n\n", Text(1));
  const RECT& lineEnd = Box(1)->m_block.chars[5].rcBox;
  EXPECT_EQ(12, lineEnd.right - lineEnd.left);
  Type(hBox, L"\b\b");
  EXPECT_EQ(L"xyzk\n", Text(1));
}

TEST_F(TextBoxWindows, KeysMoveSelectAndDeleteAsTheEdgeCasesSay) {
  ShowContent();
  const HWND hBox = BoxWnd(0);  // "ab\ncd\n"
  struct Case {
    const char* what;
    size_t nCaret;
    UINT nKey;
    bool bShift;
    std::wstring text;      // after the key
    std::wstring selected;  // after the key
    size_t nCaretAfter;
  } cases[] = {
      {"Shift+Home selects from the start", 4, VK_HOME, true, L"ab\ncd\n", L"ab\nc", 0},
      {"Up on the first line", 1, VK_UP, false, L"ab\ncd\n", L"", 1},
      {"Down on the last line", 4, VK_DOWN, false, L"ab\ncd\n", L"", 4},
      {"Down to the next line", 1, VK_DOWN, false, L"ab\ncd\n", L"", 4},
      {"Delete on the final line end", 5, VK_DELETE, false, L"ab\ncd\n", L"", 5},
      {"Delete", 0, VK_DELETE, false, L"b\ncd\n", L"", 0},
      {"Shift+Right", 0, VK_RIGHT, true, L"ab\ncd\n", L"a", 1},
      {"Shift+End", 3, VK_END, true, L"ab\ncd\n", L"cd", 5},
      {"Left", 3, VK_LEFT, false, L"ab\ncd\n", L"", 2},
  };
  for (const Case& c : cases) {
    Box(0)->m_block.SetText(TextBoxStyle::MultiLine, TextOf(L"ab\ncd\n"), SectionId::Content, 0,
                            RECT{0, 0, 200, 200});
    CaretBefore(0, c.nCaret);
    SendKey(hBox, c.nKey, false, c.bShift);
    EXPECT_EQ(c.text, Text(0)) << c.what;
    EXPECT_EQ(c.selected, Selected(0)) << c.what;
    POINT pt = Box(0)->m_ptCaret;
    size_t nIndex = 0;
    Box(0)->m_block.HitTest(pt, nIndex);
    EXPECT_EQ(c.nCaretAfter, nIndex) << c.what;
  }

  // Home alone goes to the line's start without loading a format.
  CaretBefore(0, 4);
  theApp.curFormat.nColor = 9;
  SendKey(hBox, VK_HOME);
  EXPECT_EQ(0, Box(0)->m_ptCaret.x);
  EXPECT_EQ(9, theApp.curFormat.nColor);

  // Backspace with a selection removes it and one more; Ctrl+A inverts the selection.
  CaretBefore(0, 3);
  SendKey(hBox, VK_RIGHT, false, true);  // selects "c"
  Type(hBox, L"\b");
  EXPECT_EQ(L"abd\n", Text(0));
  SendKey(hBox, VK_RIGHT, false, true);
  SendKey(hBox, 'A', true);
  EXPECT_EQ(Text(0).size() - 1, Selected(0).size());
}

TEST_F(TextBoxWindows, PageAndDocumentKeysArePostedToTheCanvasAndTypeNothing) {
  ShowContent();
  const HWND hBox = BoxWnd(0);
  TakeRequests();
  SendKey(hBox, VK_PRIOR);
  SendKey(hBox, VK_NEXT);
  for (wchar_t letter : {L'N', L'O', L'S'}) {
    SendKey(hBox, letter, true);
    Type(hBox, std::wstring(1, static_cast<wchar_t>(letter - L'A' + 1)));
  }
  const std::vector<WPARAM> expected = {kBoxPreviousPage, kBoxNextPage, kBoxNewDocument,
                                        kBoxOpenDocument, kBoxSaveDocument};
  EXPECT_EQ(expected, TakeRequests());
  EXPECT_EQ(L"ab\ncd\n", Text(0));
}

TEST_F(TextBoxWindows, TheCaretIsOnePixelWideAtTheTopOfTheCurrentFormat) {
  ShowContent();
  const HWND hBox = BoxWnd(0);
  CaretBefore(0, 4);
  SendKey(hBox, VK_LEFT);
  GUITHREADINFO info = {sizeof info};
  ASSERT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &info));
  EXPECT_EQ(hBox, info.hwndCaret);
  const RECT& format = theApp.curFormat.rcBox;
  EXPECT_EQ(Box(0)->m_block.chars[3].rcBox.left, info.rcCaret.left);
  EXPECT_EQ(1, info.rcCaret.right - info.rcCaret.left);
  EXPECT_EQ(format.top, info.rcCaret.top);
  EXPECT_EQ(format.bottom - format.top, info.rcCaret.bottom - info.rcCaret.top);
}

class FocusRecorder : public CWnd {
 public:
  std::vector<std::pair<WPARAM, LPARAM>> commands;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.emplace_back(wParam, lParam);
    return TRUE;
  }
};

TEST(TextBoxWindow, GettingTheFocusTellsTheParent) {
  SetBookHost(&theApp);
  NewBook(theApp.doc, BookType::Normal);
  FocusRecorder parent;
  parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr);
  CKwTextEditWnd box;
  box.m_nBoxId = kFirstBox + 2;
  ASSERT_TRUE(box.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                         CRect(10, 10, 200, 40), &parent, kFirstBox + 2));
  box.SetTextBox(TextBoxStyle::SingleLine, TextOf(L"s\n"), SectionId::Cover, 0);
  parent.commands.clear();
  box.SetFocus();
  ASSERT_EQ(1u, parent.commands.size());
  EXPECT_EQ(MAKEWPARAM(kFirstBox + 2, EN_SETFOCUS), parent.commands[0].first);
  EXPECT_EQ(reinterpret_cast<LPARAM>(box.m_hWnd), parent.commands[0].second);
  box.DestroyWindow();
  parent.DestroyWindow();
  SetBookHost(nullptr);
}

TEST_F(TextBoxWindows, CopyAndPasteGoThroughTheClipboardAsAnsiText) {
  ShowContent();
  const HWND hBox = BoxWnd(0);  // "ab\ncd\n"
  // Two lines copied come back as two lines; the clipboard holds a bare line feed.
  Box(0)->m_block.ToggleSelectAll();
  SendKey(hBox, 'C', true);
  EXPECT_EQ("ab\ncd", ClipboardBytes());
  Box(0)->m_block.ClearSelection();
  CaretBefore(0, 5);
  SendKey(hBox, 'V', true);
  EXPECT_EQ(L"ab\ncdab\ncd\n", Text(0));

  // White space only leaves the clipboard as it was.
  Box(0)->m_block.SetText(TextBoxStyle::MultiLine, TextOf(L" \n \n"), SectionId::Content, 0,
                          RECT{0, 0, 200, 200});
  Box(0)->m_block.ToggleSelectAll();
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_COPY, 0);
  EXPECT_EQ("ab\ncd", ClipboardBytes());

  // CR LF from elsewhere gives an empty line after each line.
  Box(0)->m_block.SetText(TextBoxStyle::MultiLine, TextOf(L"\n"), SectionId::Content, 0,
                          RECT{0, 0, 200, 200});
  CaretBefore(0, 0);
  PutClipboardBytes(hBox, {'a', '\r', '\n', 'b', 0});
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_PASTE, 0);
  EXPECT_EQ(L"a\n\nb\n", Text(0));

  // A NUL ends the clipboard's text: nothing of it or after it comes in.
  Box(0)->m_block.SetText(TextBoxStyle::MultiLine, TextOf(L"\n"), SectionId::Content, 0,
                          RECT{0, 0, 200, 200});
  CaretBefore(0, 0);
  PutClipboardBytes(hBox, {'a', 0, 'b', 0});
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_PASTE, 0);
  EXPECT_EQ(L"a\n", Text(0));

  // A text block without its terminator is read to the block's end and no further (the system
  // may end the block it hands back with a zero of its own).
  Box(0)->m_block.SetText(TextBoxStyle::MultiLine, TextOf(L"\n"), SectionId::Content, 0,
                          RECT{0, 0, 200, 200});
  CaretBefore(0, 0);
  PutClipboardBytes(hBox, std::vector<char>(16, 'u'));
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_PASTE, 0);
  const std::wstring pasted = Text(0);
  EXPECT_GE(pasted.size(), 16u);
  EXPECT_LE(pasted.size(), 17u);
  EXPECT_EQ(std::wstring(pasted.size() - 1, L'u') + L"\n", pasted);
}

// ANSI text up to its first zero byte or the byte limit, whichever comes first.
TEST(TextBoxWindow, MultiByteToStringStopsAtTheLimitOrTheTerminator) {
  const char bytes[] = {'a', 'b', 'c', 0, 'd'};
  struct Case {
    size_t nMax;
    std::wstring text;
    int nResult;
  } cases[] = {{2, L"ab", 3}, {5, L"abc", 4}, {0, L"", 1}};
  for (const Case& c : cases) {
    CString strOut = L"old";
    EXPECT_EQ(c.nResult, CKwTextEditWnd::MultiByteToString(bytes, c.nMax, strOut)) << c.nMax;
    EXPECT_EQ(c.text, std::wstring(strOut.GetString())) << c.nMax;
  }
  const std::string chinese = Ansi(L"中文");
  CString strOut;
  EXPECT_EQ(3, CKwTextEditWnd::MultiByteToString(chinese.data(), chinese.size(), strOut));
  EXPECT_EQ(L"中文", std::wstring(strOut.GetString()));
}

TEST_F(TextBoxWindows, ChineseTextSurvivesCopyAndPaste) {
  ShowContent();
  const HWND hBox = BoxWnd(1);
  Box(1)->m_block.SetText(TextBoxStyle::MultiLine, TextOf(L"中文\n"), SectionId::Content, 0,
                          RECT{0, 0, 200, 200});
  Box(1)->m_block.ToggleSelectAll();
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_CUT, 0);
  EXPECT_EQ(Ansi(L"中文"), ClipboardBytes());
  EXPECT_EQ(L"\n", Text(1));
  CaretBefore(1, 0);
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_PASTE, 0);
  EXPECT_EQ(L"中文\n", Text(1));
}

TEST_F(TextBoxWindows, NothingToPasteKeepsTheSelection) {
  ShowContent();
  const HWND hBox = BoxWnd(0);
  CaretBefore(0, 0);
  SendKey(hBox, VK_RIGHT, false, true);
  for (const std::vector<char>& bytes : {std::vector<char>{0}, std::vector<char>{}}) {
    if (bytes.empty()) {
      ASSERT_TRUE(::OpenClipboard(hBox));
      ::EmptyClipboard();
      ::CloseClipboard();
    } else {
      PutClipboardBytes(hBox, bytes);
    }
    ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(L"ab\ncd\n", Text(0));
    EXPECT_EQ(L"a", Selected(0));
  }
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_DELETE, 0);
  EXPECT_EQ(L"b\ncd\n", Text(0));
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_SELECTALL, 0);
  EXPECT_EQ(L"b\ncd\n", Selected(0));
}

TEST(TextBoxMenu, OffersTheEditCommands) {
  HMENU hMenu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TEXTBOX_MENU));
  ASSERT_NE(nullptr, hMenu);
  HMENU hPopup = ::GetSubMenu(hMenu, 0);
  const struct {
    UINT nId;
    const wchar_t* text;
  } items[] = {{ID_EDIT_CUT, L"剪切(&T)"},    {ID_EDIT_COPY, L"复制(&C)"},
               {ID_EDIT_PASTE, L"粘贴(&P)"},  {ID_EDIT_DELETE, L"删除(&D)"},
               {0, L""},                      {ID_EDIT_SELECTALL, L"全选(&A)"}};
  ASSERT_EQ(6, ::GetMenuItemCount(hPopup));
  for (int i = 0; i < 6; ++i) {
    wchar_t text[32] = {};
    ::GetMenuStringW(hPopup, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
    EXPECT_EQ(items[i].nId, ::GetMenuItemID(hPopup, i)) << i;
    EXPECT_STREQ(items[i].text, text) << i;
  }
  EXPECT_EQ(57634, ID_EDIT_COPY);
  EXPECT_EQ(57635, ID_EDIT_CUT);
  EXPECT_EQ(57637, ID_EDIT_PASTE);
  EXPECT_EQ(32809, ID_EDIT_DELETE);
  EXPECT_EQ(32810, ID_EDIT_SELECTALL);
  ::DestroyMenu(hMenu);
}

// Counts the pixels of a colour in a canvas rectangle, as the canvas's own DC reads them.
int CountPixels(HWND hCanvas, const RECT& rc, COLORREF color, bool bEqual = true) {
  HDC hdc = ::GetDC(hCanvas);
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) n += (::GetPixel(hdc, x, y) == color) == bEqual;
  ::ReleaseDC(hCanvas, hdc);
  return n;
}

RECT Moved(RECT rc, const RECT& box) {
  ::OffsetRect(&rc, box.left, box.top);
  return rc;
}

TEST_F(TextBoxWindows, BoxesShowDottedFramesCharactersAndLineEndMarks) {
  ShowContent();
  CString strRest;
  Box(0)->m_block.FillFromText(L"Pagora 书本\n第二行", strRest);
  Box(1)->m_block.FillFromText(L"无框的字", strRest);
  theApp.doc.bModified = 0;
  ::RedrawWindow(parent.m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const HWND hCanvas = canvas.m_hWnd;
  const int nWidth = kLeftBox.right - kLeftBox.left;
  const RECT topEdge = {kLeftBox.left, kLeftBox.top, kLeftBox.right, kLeftBox.top + 1};
  const int nDots = CountPixels(hCanvas, topEdge, RGB(173, 173, 173));
  EXPECT_GT(nDots, nWidth / 4);  // dotted: about every other pixel
  EXPECT_LT(nDots, nWidth * 3 / 4);
  const RECT leftEdge = {kLeftBox.left, kLeftBox.top, kLeftBox.left + 1, kLeftBox.bottom};
  EXPECT_GT(CountPixels(hCanvas, leftEdge, RGB(173, 173, 173)), 0);
  const RECT rightTop = {kRightBox.left, kRightBox.top, kRightBox.right, kRightBox.top + 1};
  EXPECT_EQ(0, CountPixels(hCanvas, rightTop, RGB(173, 173, 173)));

  const std::vector<CharItem>& chars = Box(0)->m_block.chars;
  const COLORREF background = theApp.doc.sections[SectionId::Content].crColor;
  ASSERT_EQ(L'\n', chars[9].ch);
  for (size_t i : {size_t(0), size_t(7), size_t(10)})  // "P", "书", the second line's first
    EXPECT_GT(CountPixels(hCanvas, Moved(chars[i].rcBox, kLeftBox), background, false), 5) << i;
  EXPECT_GT(CountPixels(hCanvas, Moved(chars[9].rcBox, kLeftBox), RGB(132, 132, 132)), 3);
  RECT shot;
  ::GetWindowRect(hCanvas, &shot);
  shot.right = shot.left + 540;
  shot.bottom = shot.top + 260;
  EXPECT_TRUE(SaveSampleScreenshot(shot, L"text-boxes.bmp"));
}

// A click inside a selection loads the format of a selected character; what is typed or pasted
// after it is never born selected, so the next key does not delete it.
TEST_F(TextBoxWindows, TextTypedOrPastedAfterAClickInTheSelectionIsKept) {
  ShowContent();
  const HWND hBox = BoxWnd(0);  // "ab\ncd\n"
  const size_t nBefore = Text(0).size();
  Box(0)->m_block.ToggleSelectAll();
  Click(hBox, POINT{11, 10});
  Type(hBox, L"xy");
  EXPECT_NE(std::wstring::npos, Text(0).find(L"xy")) << Text(0);
  EXPECT_EQ(nBefore + 2, Text(0).size());
  EXPECT_EQ(L"", Selected(0));

  PutClipboardBytes(hBox, {'P', 'Q', 0});
  Box(0)->m_block.ToggleSelectAll();
  Click(hBox, POINT{11, 10});
  ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_PASTE, 0);
  Type(hBox, L"z");
  EXPECT_NE(std::wstring::npos, Text(0).find(L"PQz")) << Text(0);
  EXPECT_EQ(nBefore + 5, Text(0).size());
}

// An insertion that would push text out of a full box is refused whole, wherever it is made: the
// text and the caret stay and the book is not marked; nothing the user wrote is cut.
TEST_F(TextBoxWindows, AnInsertionThatWouldNotFitIsRefusedWhole) {
  ShowContent();
  const HWND hBox = BoxWnd(0);
  CString strRest;
  Box(0)->m_block.FillFromText(CString(L'W', 400), strRest);
  ASSERT_FALSE(strRest.IsEmpty());
  const int nKept = 400 - strRest.GetLength();
  // The full box once more, its last character one that a cut would take first.
  Box(0)->m_block.FillFromText(CString(L'W', nKept - 1) + L"E", strRest);
  ASSERT_TRUE(strRest.IsEmpty());
  const std::wstring full = Text(0);
  ::RedrawWindow(parent.m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PutClipboardBytes(hBox, {'W', 'W', 0});
  for (size_t nAt : {size_t(3), full.size() - 1}) {
    SCOPED_TRACE(testing::Message() << "before character " << nAt);
    theApp.doc.bModified = 0;
    CaretBefore(0, nAt);
    const POINT caret = Box(0)->m_ptCaret;
    Type(hBox, L"W");
    Type(hBox, L"\r");
    ::SendMessageW(hBox, WM_COMMAND, ID_EDIT_PASTE, 0);
    EXPECT_EQ(full, Text(0));
    EXPECT_EQ(caret.x, Box(0)->m_ptCaret.x);
    EXPECT_EQ(caret.y, Box(0)->m_ptCaret.y);
    EXPECT_EQ(0, theApp.doc.bModified);
  }
  ::UpdateWindow(canvas.m_hWnd);
  RECT shot;
  ::GetWindowRect(canvas.m_hWnd, &shot);
  shot.right = shot.left + 280;
  shot.bottom = shot.top + 280;
  EXPECT_TRUE(SaveSampleScreenshot(shot, L"full-text-box-refused.bmp"));
}

// A page shown again (another section and back) shows each line's first glyph whole, as the
// character painter draws it, also where the glyph reaches left of its box.
TEST_F(TextBoxWindows, AReShownPageShowsTheFirstGlyphOfEveryLineWhole) {
  Content()[0].arrBoxText[0] = TextOf(L"Wab\nWcd\n");
  ShowContent();
  canvas.ShowPage(SectionId::Preface, 0);
  canvas.ShowPage(SectionId::Content, 0);
  ::RedrawWindow(parent.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  const COLORREF background = theApp.doc.sections[SectionId::Content].crColor;
  const CharTables tables = {&theApp.doc.arrFonts, &theApp.doc.arrColors};
  ::HideCaret(nullptr);
  for (size_t i : {size_t(0), size_t(4)}) {
    SCOPED_TRACE(i);
    CharItem glyph = Box(0)->m_block.chars[i];
    ASSERT_EQ(L'W', glyph.ch);
    ::OffsetRect(&glyph.rcBox, kLeftBox.left, kLeftBox.top);
    // The glyph alone on the page's colour, where nothing clips it.
    HDC hScreen = ::GetDC(nullptr);
    HDC hAlone = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, kRightBox.left, kLeftBox.bottom);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hAlone, hBitmap);
    HBRUSH hBrush = ::CreateSolidBrush(background);
    const RECT all = {0, 0, kRightBox.left, kLeftBox.bottom};
    ::FillRect(hAlone, &all, hBrush);
    ::DeleteObject(hBrush);
    DrawCharItem(glyph, hAlone, tables);
    int nDrawn = 0, nShown = 0, nOutside = 0;
    HDC hCanvas = ::GetDC(canvas.m_hWnd);
    for (int y = glyph.rcBox.top; y < glyph.rcBox.bottom; ++y)
      for (int x = glyph.rcBox.left - 20; x < glyph.rcBox.right; ++x) {
        // The box's dotted frame lies over the glyph's pixels of its left column.
        if (x == kLeftBox.left || ::GetPixel(hAlone, x, y) == background) continue;
        ++nDrawn;
        nOutside += x <= kLeftBox.left;
        nShown += ::GetPixel(hCanvas, x, y) == ::GetPixel(hAlone, x, y);
      }
    ::ReleaseDC(canvas.m_hWnd, hCanvas);
    ::SelectObject(hAlone, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hAlone);
    EXPECT_GT(nDrawn, 20);
    EXPECT_EQ(nDrawn, nShown) << nOutside << " of the glyph's pixels lie left of the box";
  }
  ::ShowCaret(nullptr);
  RECT shot;
  ::GetWindowRect(canvas.m_hWnd, &shot);
  shot.right = shot.left + 260;
  shot.bottom = shot.top + 260;
  EXPECT_TRUE(SaveSampleScreenshot(shot, L"text-box-reshown.bmp"));
}

// Ctrl+A and Ctrl+X empty a box whose text is centred in a larger font: what is typed next takes
// that format and shows centred, not in the default format at the left.
TEST_F(TextBoxWindows, AnEmptiedBoxKeepsItsFormatForWhatIsTypedNext) {
  FontItem big;
  InitFontItem(big);
  big.nSize = big.nHeight = 28;
  const int nFont = FindOrAddFont(theApp.doc, big);
  std::vector<CharItem> text = TextOf(L"abc\n");
  for (CharItem& item : text) {
    item.nFont = nFont;
    item.bCentered = 1;
  }
  Content()[0].arrBoxText[0] = text;
  ShowContent();
  const HWND hBox = BoxWnd(0);
  SendKey(hBox, 'A', true);
  SendKey(hBox, 'X', true);
  ASSERT_EQ(L"\n", Text(0));
  Type(hBox, L"WW");
  const std::vector<CharItem>& chars = Box(0)->m_block.chars;
  ASSERT_EQ(L"WW\n", Text(0));
  for (const CharItem& item : chars) {
    EXPECT_EQ(nFont, item.nFont);
    EXPECT_EQ(1, item.bCentered);
  }
  const int nWidth = kLeftBox.right - kLeftBox.left;
  EXPECT_NEAR(nWidth / 2, (chars[0].rcBox.left + chars[1].rcBox.right) / 2, 12);
  ::RedrawWindow(parent.m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ::HideCaret(nullptr);
  // The page's ruled lines cross the box: the text's own colour tells where it shows.
  const COLORREF ink = theApp.doc.arrColors.at(static_cast<size_t>(chars[0].nColor));
  const RECT leftQuarter = {kLeftBox.left + 2, kLeftBox.top + 2, kLeftBox.left + nWidth / 4,
                            kLeftBox.top + chars[0].rcBox.bottom};
  EXPECT_EQ(0, CountPixels(canvas.m_hWnd, leftQuarter, ink));
  EXPECT_GT(CountPixels(canvas.m_hWnd, Moved(chars[0].rcBox, kLeftBox), ink), 20);
  ::ShowCaret(nullptr);
  RECT shot;
  ::GetWindowRect(canvas.m_hWnd, &shot);
  shot.right = shot.left + 260;
  shot.bottom = shot.top + 260;
  EXPECT_TRUE(SaveSampleScreenshot(shot, L"text-box-emptied.bmp"));
}

// The canvas's own pixels in the rectangle, as the screen shows them.
std::vector<COLORREF> ShownPixels(HWND hCanvas, const RECT& rc) {
  HDC hdc = ::GetDC(hCanvas);
  std::vector<COLORREF> pixels;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) pixels.push_back(::GetPixel(hdc, x, y));
  ::ReleaseDC(hCanvas, hdc);
  return pixels;
}

// The canvas paints its page over the box while the caret shows (as when the window is uncovered
// or scrolled). Wherever the caret goes next, nothing of it stays drawn where it stood: the place
// shows what painting the page again shows.
TEST_F(TextBoxWindows, ACaretPaintedOverLeavesNoLineWhereItStood) {
  const struct {
    const char* what;
    std::function<void()> moveOn;
    const wchar_t* shot;
  } cases[] = {
      {"a key", [&] { SendKey(BoxWnd(0), VK_HOME); }, L"text-box-caret-moved-by-key.bmp"},
      {"a click into the other box", [&] { Click(BoxWnd(1), POINT{5, 10}); },
       L"text-box-caret-moved-by-click.bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowContent();
    GUITHREADINFO info = {sizeof info};
    ASSERT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &info));
    ASSERT_EQ(BoxWnd(0), info.hwndCaret);
    RECT stood = Moved(info.rcCaret, kLeftBox);
    ::InflateRect(&stood, 1, 1);
    ::RedrawWindow(parent.m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    c.moveOn();
    ::HideCaret(nullptr);
    ::RedrawWindow(parent.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::vector<COLORREF> shown = ShownPixels(canvas.m_hWnd, stood);
    RECT shot = kLeftBox;
    ::MapWindowPoints(canvas.m_hWnd, nullptr, reinterpret_cast<POINT*>(&shot), 2);
    EXPECT_TRUE(SaveSampleScreenshot(shot, c.shot));
    ::RedrawWindow(canvas.m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const std::vector<COLORREF> repainted = ShownPixels(canvas.m_hWnd, stood);
    ::ShowCaret(nullptr);
    int nStale = 0;
    for (size_t i = 0; i < shown.size(); ++i) nStale += shown[i] != repainted[i];
    EXPECT_EQ(0, nStale);
  }
}

// The same text underlined in the left box and plain in the right one: the underlined cells
// carry a line of the text colour across their width.
TEST_F(TextBoxWindows, UnderlinedTextShowsItsLine) {
  FontItem underlined;
  InitFontItem(underlined);
  underlined.nSize = underlined.nHeight = 24;
  FontItem plain = underlined;
  underlined.bUnderline = 1;
  const int nUnderlined = FindOrAddFont(theApp.doc, underlined);
  const int nPlain = FindOrAddFont(theApp.doc, plain);
  for (int n = 0; n < 2; ++n) {
    std::vector<CharItem> text = TextOf(L"ab\n");
    for (CharItem& item : text) item.nFont = n == 0 ? nUnderlined : nPlain;
    Content()[0].arrBoxText[n] = text;
  }
  ShowContent();
  ::RedrawWindow(parent.m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ::HideCaret(nullptr);
  const COLORREF ink = theApp.doc.arrColors.at(static_cast<size_t>(Box(0)->m_block.chars[0].nColor));
  int nInk[2] = {};
  for (int n = 0; n < 2; ++n)
    nInk[n] = CountPixels(canvas.m_hWnd, Moved(RECT{0, 0, 60, 40}, n ? kRightBox : kLeftBox), ink);
  ::ShowCaret(nullptr);
  // The line crosses both cells; where the glyphs' own ink lies on it, it adds none.
  const std::vector<CharItem>& chars = Box(0)->m_block.chars;
  EXPECT_GE(nInk[0] - nInk[1], (chars[1].rcBox.right - chars[0].rcBox.left) / 3);
  RECT shot;
  ::GetWindowRect(canvas.m_hWnd, &shot);
  shot.right = shot.left + 540;
  shot.bottom = shot.top + 120;
  EXPECT_TRUE(SaveSampleScreenshot(shot, L"text-box-underline.bmp"));
}

// A multi-line box's edits show at once, clearing the part of a line its text no longer covers:
// on a page painted in its colour and on one without it (a picture behind the text) alike, the
// canvas paints what moved before the key's message returns.
TEST_F(TextBoxWindows, EditsShowAtOnceWithOrWithoutThePagesColour) {
  ShowContent();
  ::RedrawWindow(parent.m_hWnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  const HWND hCanvas = canvas.m_hWnd;
  const HWND hBox = BoxWnd(1);  // "xyz\n", line end at 30..42
  const RECT markBand = Moved(RECT{33, 1, 42, 24}, kRightBox);
  ASSERT_GT(CountPixels(hCanvas, markBand, RGB(132, 132, 132)), 0);
  CaretBefore(1, 2);
  SendKey(hBox, VK_DELETE);  // no painting runs between the key and the check
  EXPECT_EQ(L"xy\n", Text(1));
  EXPECT_EQ(0, CountPixels(hCanvas, markBand, RGB(132, 132, 132)));
  EXPECT_GT(CountPixels(hCanvas, Moved(Box(1)->m_block.chars[2].rcBox, kRightBox),
                        RGB(132, 132, 132)),
            0);

  theApp.doc.sections[SectionId::Content].bUseColor = 0;
  CaretBefore(1, 2);
  Type(hBox, L"W");
  EXPECT_EQ(L"xyW\n", Text(1));
  RECT rcUpdate;
  EXPECT_FALSE(::GetUpdateRect(hCanvas, &rcUpdate, FALSE));
  EXPECT_GT(CountPixels(hCanvas, Moved(Box(1)->m_block.chars[3].rcBox, kRightBox),
                        RGB(132, 132, 132)),
            0);
}

// Ctrl+S in a box saves the book with what was typed, once the canvas has the request.
TEST_F(TextBoxWindows, CtrlSSavesTheTypedText) {
  ScratchFolder folder;
  const std::wstring path = folder.File(L"typed.efx");
  theApp.doc.strPath = path.c_str();
  ShowContent();
  CaretBefore(1, 3);
  Type(BoxWnd(1), L"Hi");
  SendKey(BoxWnd(1), 'S', true);
  MSG msg;
  ASSERT_TRUE(::PeekMessageW(&msg, canvas.m_hWnd, WM_TEXTBOX_REQUEST, WM_TEXTBOX_REQUEST, PM_REMOVE));
  ::DispatchMessageW(&msg);
  WaitForBookJob();
  BookDocument saved;
  ASSERT_EQ(1, ReadBookFile(saved, path.c_str()));
  EXPECT_EQ(L"xyzHi\n", CharsOf(saved.sections[SectionId::Content].arrPages[0].arrBoxText[1]));
  EXPECT_EQ(0, theApp.doc.bModified);
}

}  // namespace
