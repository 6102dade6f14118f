/*
 * Drives real menus from a test and looks at what they show. RunMenuScript stores the steps and
 * starts a thread timer; the menu's own message loop dispatches it, and ScriptTick runs one step
 * per tick, then ends the menu once none is left. The script state is global, so one script runs
 * at a time, and StopMenuScript must follow the menu loop to clear it. The other helpers supply
 * the owner window, key presses, popup lookup and icons.
 */
#include "tests/controls/MenuTestSupport.h"

#include <utility>

namespace {

std::vector<std::function<void()>> g_steps;
size_t g_nextStep = 0;
int g_ticks = 0;
UINT_PTR g_timer = 0;

constexpr UINT kTickPeriod = 60;
constexpr int kMaxTicks = 5000 / kTickPeriod;

void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  ++g_ticks;
  if (g_nextStep < g_steps.size()) {
    // The index moves on before the step runs, so a step that itself dispatches messages is not
    // started again by a nested tick.
    g_steps[g_nextStep++]();
    return;
  }
  if (g_ticks > kMaxTicks || g_nextStep == g_steps.size()) EndMenu();
}

struct FindPopup {
  HWND except;
  HWND found;
};

BOOL CALLBACK FindPopupProc(HWND window, LPARAM lParam) {
  auto* find = reinterpret_cast<FindPopup*>(lParam);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (window != find->except && lstrcmpW(name, L"#32768") == 0 && IsWindowVisible(window)) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

void RecordingNewMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
  measured.push_back(lpMeasureItemStruct->itemID);
  CKwNewMenu::MeasureItem(lpMeasureItemStruct);
}

void RecordingNewMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  drawn.push_back(lpDrawItemStruct->itemID);
  CKwNewMenu::DrawItem(lpDrawItemStruct);
}

MenuOwnerWindow::MenuOwnerWindow(HMENU menu) {
  const DWORD style = menu ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
                           : WS_POPUP | WS_VISIBLE;
  CreateEx(0, AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW)), L"owner", style, 40, 40,
           420, 300, nullptr, menu);
  SetForegroundWindow();
}

void RunMenuScript(std::vector<std::function<void()>> steps) {
  g_steps = std::move(steps);
  g_nextStep = 0;
  g_ticks = 0;
  // Without a window the given id is ignored, and only the returned one can stop the timer.
  g_timer = SetTimer(nullptr, 0, kTickPeriod, ScriptTick);
}

void StopMenuScript() {
  KillTimer(nullptr, g_timer);
  g_timer = 0;
  g_steps.clear();
}

void PostKey(HWND window, UINT key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  // The two high bits mark the release of a key that was down.
  PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

HWND FindPopupMenuWindow(HWND except) {
  FindPopup find = {except, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindPopupProc, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

CImageList* MakeSolidIconList(COLORREF colour) {
  auto* images = new CImageList;
  images->Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 10);
  HDC screen = GetDC(nullptr);
  // Taken from the screen DC because a new memory DC is monochrome.
  HBITMAP colourBits = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP maskBits = CreateBitmap(16, 16, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, colourBits);
  RECT all = {0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &all, brush);
  DeleteObject(brush);
  SelectObject(dc, maskBits);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // all opaque
  SelectObject(dc, old);
  DeleteDC(dc);
  ICONINFO info = {TRUE, 0, 0, maskBits, colourBits};
  HICON icon = CreateIconIndirect(&info);
  // The list keeps its own copy, so the icon and both bitmaps can go afterwards. The caller owns
  // the list.
  images->Add(icon);
  DestroyIcon(icon);
  DeleteObject(colourBits);
  DeleteObject(maskBits);
  return images;
}
