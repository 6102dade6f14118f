/*
 * Drives another program's windows from a test: it finds a window by title, text, class or control
 * id, sends or posts it messages, and polls with WaitUntil until the effect shows. Steps build on
 * each other: a file dialog's title is looked up before it is answered, and a colour choice ends
 * in the same confirm step as a filled-in dialog. Void steps report through ASSERT macros, which
 * leave only the step that failed, so its caller runs on unless it checks for the failure. Window
 * handles are looked up afresh in each step, because the program replaces windows as pages and
 * dialogs change.
 */
#include "tests/e2e/EditingSteps.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <gdiplus.h>

#include "tests/book/ScratchFolder.h"
#include "tests/controls/Screenshot.h"

namespace {

constexpr int kAddPageButton = 182;
constexpr int kColourRadio = 1040;
// A palette cell's control id is this plus its index, so cell 79 is control 5209.
constexpr int kFirstColourCell = 5130;

// Gathers windows into the vector whose address comes in `lp`. EnumChildWindows runs it before
// returning, so a caller's local vector is enough, and it visits nested descendants as well as
// direct children. Returning FALSE would stop the enumeration early.
BOOL CALLBACK CollectChild(HWND wnd, LPARAM lp) {
  reinterpret_cast<std::vector<HWND>*>(lp)->push_back(wnd);
  return TRUE;
}

// Selects and focuses a list view's first item, as a click on it does. The list, in another
// program, reads the item's state where the message points: in that program's memory.
void SelectFirstItem(HWND list) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(list, &processId);
  // The rights cover allocating, writing and freeing memory there. When they are refused the
  // function returns silently, and the caller sees only that nothing got selected.
  const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (!process) return;
  LVITEMW item = {};
  // The mask names the bits to change and the state gives their new values, so equal values switch
  // both bits on and leave the item's other states alone.
  item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof item, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  // Sent, not posted: the call returns once the list has handled the message, so the memory it
  // reads can be freed right after.
  if (remote && ::WriteProcessMemory(process, remote, &item, sizeof item, nullptr))
    ::SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(remote));
  // MEM_RELEASE demands a size of 0 and frees the whole reservation.
  if (remote) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
}

// Posted, so the test is not held inside the dialog's own handling of Open and can go on to poll
// for the result.
void PressOpen(HWND dialog) {
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

}  // namespace

bool WritePicture(const std::wstring& path, const wchar_t* mime, int w, int h, COLORREF cr) {
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return false;
  bool ok = false;
  {
    // The inner block destroys the brush, graphics and bitmap before GdiplusShutdown, after which
    // no GDI+ object may be used or destroyed.
    Gdiplus::Bitmap bitmap(w, h, PixelFormat24bppRGB);
    Gdiplus::Graphics graphics(&bitmap);
    // A COLORREF keeps red in its lowest byte while a GDI+ colour keeps blue there, so the parts
    // are passed singly: RGB(255, 0, 0) is 0x0000FF and becomes 0xFFFF0000, opaque red.
    Gdiplus::SolidBrush brush(Gdiplus::Color(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    graphics.FillRectangle(&brush, 0, 0, w, h);
    ok = SaveGdiplusBitmap(bitmap, path, mime);
  }
  Gdiplus::GdiplusShutdown(token);
  return ok;
}

HWND ChildWithText(HWND parent, const std::wstring& prefix) {
  std::vector<HWND> all;
  ::EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&all));
  for (HWND wnd : all) {
    wchar_t text[128] = L"";
    ::GetWindowTextW(wnd, text, 128);
    // Case matters, and the first match in enumeration order wins. The buffer keeps 127
    // characters, so a longer prefix never matches, while an empty one matches the first child.
    if (std::wstring(text).compare(0, prefix.size(), prefix) == 0) return wnd;
  }
  return nullptr;
}

HWND FindCanvas(HWND main) {
  std::vector<HWND> all;
  ::EnumChildWindows(main, CollectChild, reinterpret_cast<LPARAM>(&all));
  HWND best = nullptr;
  LONG bestArea = 0;
  for (HWND wnd : all) {
    wchar_t cls[32] = L"";
    ::GetClassNameW(wnd, cls, 32);
    RECT rc;
    ::GetWindowRect(wnd, &rc);
    const LONG area = (rc.right - rc.left) * (rc.bottom - rc.top);
    // #32770 is the system's window class for dialogs. As the best area starts at 0 and must be
    // exceeded, a dialog without area is never chosen, and of two equal ones the first stays.
    if (lstrcmpW(cls, L"#32770") == 0 && ::IsWindowVisible(wnd) && area > bestArea) {
      best = wnd;
      bestArea = area;
    }
  }
  return best;
}

std::wstring FileDialogTitle(ProgramDriver& program) {
  std::wstring title;
  ProgramDriver::WaitUntil("a file dialog of the program", [&] {
    for (HWND wnd : ProgramDriver::ShownWindows(program.Program().ProcessId())) {
      // A window counts as a file dialog when it has a control with either id under which
      // PickListedFile looks for the name field.
      if (!::GetDlgItem(wnd, 0x47C) && !::GetDlgItem(wnd, 0x480)) continue;
      wchar_t text[256] = L"";
      ::GetWindowTextW(wnd, text, 256);
      title = text;
      return true;
    }
    return false;
  });
  return title;
}

void ChooseFile(ProgramDriver& program, const std::wstring& path) {
  const std::wstring title = FileDialogTitle(program);
  ASSERT_FALSE(title.empty());
  ASSERT_TRUE(program.AnswerFileDialog(title.c_str(), path));
  ASSERT_TRUE(program.Settle());
}

void PickListedFile(ProgramDriver& program, const std::wstring& folder, HWND& dialog) {
  const std::wstring title = FileDialogTitle(program);
  ASSERT_FALSE(title.empty());
  dialog = program.WaitForDialog(title.c_str());
  HWND name = ::GetDlgItem(dialog, 0x47C);
  if (!name) name = ::GetDlgItem(dialog, 0x480);
  ASSERT_NE(nullptr, name);
  HWND list = nullptr;
  const auto listed = [&] {
    std::vector<HWND> all;
    ::EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&all));
    // Searched anew on each poll, so a list that the dialog has destroyed or hidden is not used
    // again.
    list = nullptr;
    for (HWND wnd : all) {
      wchar_t cls[32] = L"";
      ::GetClassNameW(wnd, cls, 32);
      if (lstrcmpW(cls, L"SysListView32") == 0 && ::IsWindowVisible(wnd)) list = wnd;
    }
    return list != nullptr;
  };
  // The dialog takes a name once it shows the folder it opened in: a folder given before then
  // may be left unvisited.
  ASSERT_TRUE(ProgramDriver::WaitUntil("the file dialog's list of files", listed));
  // A folder's path given as the name moves the dialog there, as it does for a user.
  ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
  PressOpen(dialog);
  // The name field must have stopped showing the folder's path, or the check could pass too soon:
  // if the dialog opened in a folder that also holds one file, the count is 1 before it has moved.
  const auto oneListed = [&] {
    return listed() && ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 1 && ProgramDriver::TextOf(name) != folder;
  };
  ASSERT_TRUE(ProgramDriver::WaitUntil("the file dialog in the folder, listing one file", oneListed))
      << "listed: " << (list ? ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) : -1)
      << ", name field: " << ::testing::PrintToString(ProgramDriver::TextOf(name));
  // The file picked in the list, and the dialog names it. The dialog fills its list again when
  // the folder changes (as it may while it is shown), which drops the pick: picked again then.
  ASSERT_TRUE(ProgramDriver::WaitUntil("the listed file picked and named", [&] {
    if (!oneListed()) return false;
    // Selects only when the pick is missing, so a poll that merely waits for the name to appear
    // does not disturb a selection already made.
    if (::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) != 1) SelectFirstItem(list);
    return ::SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0) == 1 && !ProgramDriver::TextOf(name).empty();
  }));
  PressOpen(dialog);
}

void NewBookOfType(PagoraDriver& pagora, int typeButton) {
  pagora.Post(kCaptionNew);
  HWND dialog = pagora.WaitForDialog(L"新建文档");
  ASSERT_NE(nullptr, dialog);
  ASSERT_TRUE(pagora.Click(typeButton, dialog));
  ASSERT_TRUE(pagora.Settle());
  ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(PagoraDriver::WaitUntil("the new-document dialog to close",
                                      [&] { return !::IsWindow(dialog); }));
  ASSERT_TRUE(pagora.Settle());
}

void ShowSection(PagoraDriver& pagora, int tab) {
  // The turn and the new page's children are made within the tab's click; the old page's text
  // box outlives it only until then.
  const HWND oldBox = pagora.Child(kFirstTextBox);
  ASSERT_TRUE(pagora.Click(tab));
  // A page without that text box leaves nothing to watch for, so then only Settle does the
  // waiting.
  if (oldBox) {
    ASSERT_TRUE(PagoraDriver::WaitUntil("the old page's text box to go",
                                        [&] { return !::IsWindow(oldBox); }));
  }
  ASSERT_TRUE(pagora.Settle());
}

void AddContentPage(PagoraDriver& pagora) {
  const HWND oldBox = pagora.Child(kFirstTextBox);
  ASSERT_TRUE(pagora.Click(kAddPageButton));
  ASSERT_TRUE(PagoraDriver::WaitUntil("the added page's first text box", [&] {
    const HWND box = pagora.Child(kFirstTextBox);
    // A new handle marks the new page. If there was no box before, the first one to appear is
    // enough.
    return box && box != oldBox;
  }));
  ASSERT_TRUE(pagora.Settle());
}

bool FillAndConfirm(PagoraDriver& pagora, const wchar_t* title,
                    std::initializer_list<std::pair<int, std::wstring>> fields) {
  HWND dialog = pagora.WaitForDialog(title);
  if (!dialog) return false;
  // With no fields the loop is skipped and the dialog is simply confirmed, which
  // ChooseSectionColour relies on. A field that cannot be typed into returns false with the dialog
  // still open.
  for (const auto& field : fields) {
    ::PostMessageW(::GetDlgItem(dialog, field.first), EM_SETSEL, 0, -1);
    if (!pagora.Type(field.first, field.second, dialog)) return false;
  }
  ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  return PagoraDriver::WaitUntil("the confirmed dialog to close",
                                 [&] { return !::IsWindow(dialog); }) &&
         pagora.Settle();
}

void ChooseSectionColour(PagoraDriver& pagora, const wchar_t* title, int cell) {
  ASSERT_TRUE(pagora.Click(kBackgroundButton));
  HWND dialog = pagora.WaitForDialog(title);
  ASSERT_NE(nullptr, dialog);
  // Cover and back cover choose between picture and colour; the inner sections keep their colour
  // under any picture.
  HWND colour = ::GetDlgItem(dialog, kColourRadio);
  if (::IsWindowVisible(colour)) ::SendMessageW(colour, BM_CLICK, 0, 0);
  HWND paletteCell = pagora.Child(kFirstColourCell + cell, dialog);
  ASSERT_NE(nullptr, paletteCell);
  ::SendMessageW(paletteCell, BM_CLICK, 0, 0);
  ASSERT_TRUE(FillAndConfirm(pagora, title, {}));
}

void LoadPictureAt(PagoraDriver& pagora, double fx, double fy, const std::wstring& picture) {
  HWND canvas = FindCanvas(pagora.Main());
  ASSERT_NE(nullptr, canvas);
  RECT rc;
  ::GetClientRect(canvas, &rc);
  // A client rectangle starts at 0, 0, so right and bottom are its width and height: 0.5 and 0.25
  // of 800 by 600 give 400, 150. A fraction of 1.0 falls just outside.
  const LPARAM pt = MAKELPARAM(static_cast<int>(rc.right * fx), static_cast<int>(rc.bottom * fy));
  ::PostMessageW(canvas, WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
  ASSERT_TRUE(pagora.AnswerFileDialog(L"打开图像文件", picture));
  ASSERT_TRUE(pagora.Settle());
}

void WriteThroughDialog(const PagoraDriver& pagora, UINT message, const wchar_t* title,
                        const std::wstring& path) {
  pagora.Post(message);
  ASSERT_TRUE(pagora.AnswerFileDialog(title, path));
  // The file can exist before it is fully written, hence the wait for the status line afterwards.
  // A file already at the path would satisfy this wait at once, so pass a path that is still free.
  ASSERT_TRUE(
      PagoraDriver::WaitUntil("the saved file", [&] { return ScratchFolder::Exists(path); }));
  ASSERT_TRUE(pagora.WaitForStatusEmpty());
}

std::vector<BYTE> BookResource(const std::wstring& program) {
  std::vector<BYTE> bytes;
  // Mapped as data only, so none of the published program's code runs in the test.
  HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return bytes;
  const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  if (HRSRC found = ::FindResourceExW(module, RT_RCDATA, MAKEINTRESOURCEW(129), english)) {
    const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    // The resource's memory belongs to the module, so the bytes are copied out before FreeLibrary
    // unmaps it.
    bytes.assign(data, data + ::SizeofResource(module, found));
  }
  ::FreeLibrary(module);
  return bytes;
}

void CloseProgram(PagoraDriver& pagora) {
  pagora.Post(WM_CLOSE);
  // A changed book asks before the program ends, an unchanged one ends without asking: whichever
  // comes first tells which, however long the program takes to get there.
  DWORD code = 1234;
  HWND question = nullptr;
  ASSERT_TRUE(PagoraDriver::WaitUntil("the question, or the program's end", [&] {
    // Both checks get a timeout of 0, so neither holds up the other. `question` stays null when
    // the program ended by itself, which decides whether there is anything to answer.
    return (question = pagora.WaitForMessageBox(kSavePrompt, 0)) != nullptr ||
           pagora.Program().WaitForExit(0, &code);
  }));
  if (question) {
    ASSERT_TRUE(pagora.AnswerMessageBox(kSavePrompt, IDNO));
  }
  ASSERT_TRUE(pagora.WaitForExit(kHangMs, &code));
  EXPECT_TRUE(EndedCleanly(code)) << code;
}

