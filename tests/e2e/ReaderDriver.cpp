#include "tests/e2e/ReaderDriver.h"

#include <vector>

#include "tests/e2e/EditingSteps.h"

namespace {

// Rows of the reader's audio lists, in their client coordinates: a 20-pixel header, then rows of
// 20 pixels.
constexpr int kListHeader = 20, kListRow = 20;
// The in-place editor of a list is its child 1.
constexpr int kListEditor = 1;

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

std::wstring NameOf(const std::wstring& path) {
  const std::wstring file = path.substr(path.rfind(L'\\') + 1);
  return file.substr(0, file.rfind(L'.'));
}

// A click handled by the time this returns: a message sent to another thread is handled before
// the messages posted to it, so a click that is posted could still be waiting after a Settle.
void ClickAt(HWND wnd, int x, int y) {
  ProgramDriver::SendAndWait(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ProgramDriver::SendAndWait(wnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

}  // namespace

ReaderDriver::ReaderDriver(const std::wstring& path)
    : ProgramDriver(path.substr(path.rfind(L'\\') + 1), FolderOf(path)),
      caption_(L"[" + NameOf(path) + L"] - PagoraReader v1.7") {}

bool ReaderDriver::Start() {
  return StartAndFind([this](DWORD pid) { return TopWindow(pid, caption_.c_str(), nullptr); }) &&
         WaitForStatusEmpty();
}

bool ReaderDriver::StartUnreadable() {
  return StartAndFind([this](DWORD pid) { return TopWindow(pid, caption_.c_str(), nullptr); }) &&
         AnswerMessageBox(kUnreadableBook, IDOK) && WaitForStatusEmpty();
}

std::wstring ReaderDriver::StatusText() const { return TextOf(Child(1005)); }

HWND ReaderDriver::PageArea() const { return FindCanvas(Main()); }

int ReaderDriver::PressedTab() const {
  int pressed = -1;
  for (int s = 0; s < 5; ++s)
    if (::SendMessageW(Child(kTabIds[s]), BM_GETCHECK, 0, 0) == BST_CHECKED) pressed = pressed == -1 ? s : -2;
  return pressed;
}

int ReaderDriver::SectionOfPage(int number, int nContentPages) {
  if (number < 3) return number;
  return number < 3 + nContentPages ? 3 : 4;
}

bool ReaderDriver::WaitForPage(int number, int nContentPages, DWORD timeoutMs) const {
  const int section = SectionOfPage(number, nContentPages);
  return WaitUntil(
             "the tab and page button of the page",
             [&] { return PressedTab() == section && PressedPageButton() == number % 10; },
             timeoutMs) &&
         Settle();
}

HWND ReaderDriver::OpenDialog(int buttonId, const wchar_t* title, DWORD timeoutMs) const {
  if (!Click(buttonId)) return nullptr;
  return WaitForDialog(title, timeoutMs);
}

std::wstring ReaderDriver::ListCell(HWND list, int row, int x) const {
  const int y = kListHeader + kListRow * row + kListRow / 2;
  // A click on a row that is not selected selects it; a click on the selected row edits the cell.
  HWND editor = nullptr;
  for (int click = 0; click < 2 && !editor; ++click) {
    ClickAt(list, x, y);
    HWND child = ::GetDlgItem(list, kListEditor);
    if (child && ::IsWindowVisible(child)) editor = child;
  }
  if (!editor) return std::wstring();
  const std::wstring text = TextOf(editor);
  ::PostMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 1);
  ::PostMessageW(editor, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  WaitUntil(
      "the list's cell editor to hide", [&] { return !::IsWindowVisible(editor); });
  Settle();
  return text;
}

bool ReaderDriver::Close() {
  Post(WM_SYSCOMMAND, SC_CLOSE, 0);
  DWORD code = 0;
  return Program().WaitForExit(kHangMs, &code) && EndedCleanly(code);
}
