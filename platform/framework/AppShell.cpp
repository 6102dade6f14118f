/*
 * Runs a modal dialog whose state lives on the stack of RunMainDialog. Its address travels as the
 * creation parameter to WM_INITDIALOG, which stores it in the dialog's user slot for WM_PAINT to
 * read. The pointer stays valid because the call returns only after the dialog has ended.
 */
#include "platform/framework/AppShell.h"
#include <commctrl.h>

#include "platform/framework/AfxCallGuarded.h"

namespace {

struct ShellState {
  int iconId;
  CString greeting;
  ShellTextLookup lookup;
};

// The lookup finishes before the caption is set, so one that throws leaves the template's caption.
// At most 255 characters are read.
void ShowCaptionThroughLookup(HWND dlg, ShellTextLookup lookup) {
  wchar_t caption[256] = {};
  GetWindowTextW(dlg, caption, 256);
  SetWindowTextW(dlg, lookup(caption));
}

void PaintGreeting(HWND dlg, const wchar_t* greeting) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  RECT rc;
  GetClientRect(dlg, &rc);
  LOGFONTW lf = {};
  // A negative height asks for 16 units of character height, not cell height.
  lf.lfHeight = -16;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = GB2312_CHARSET;
  lstrcpynW(lf.lfFaceName, L"宋体", LF_FACESIZE);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0x39, 0x69, 0xAD));
  DrawTextW(dc, greeting, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // A font still selected into a device context must not be deleted, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(font);
  EndPaint(dlg, &ps);
}

INT_PTR CALLBACK ShellProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
  case WM_INITDIALOG: {
    auto* state = reinterpret_cast<ShellState*>(lp);
    SetWindowLongPtrW(dlg, DWLP_USER, lp);
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(state->iconId));
    SendMessageW(dlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(dlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    // The program's lookup runs inside the system's dialog code.
    AfxCallGuarded([&] { ShowCaptionThroughLookup(dlg, state->lookup); });
    return TRUE;
  }
  case WM_PAINT: {
    auto* state = reinterpret_cast<ShellState*>(GetWindowLongPtrW(dlg, DWLP_USER));
    // The slot is zero until WM_INITDIALOG fills it; a paint before that draws an empty line.
    PaintGreeting(dlg, state ? static_cast<LPCWSTR>(state->greeting) : L"");
    return TRUE;
  }
  case WM_SIZE:
    // The greeting is centred in the client area, so a new size moves it and everything is
    // repainted.
    InvalidateRect(dlg, nullptr, TRUE);
    return TRUE;
  case WM_COMMAND:
    if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
      EndDialog(dlg, LOWORD(wp));
      return TRUE;
    }
    break;
  case WM_CLOSE:
    EndDialog(dlg, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

int RunMainDialog(HINSTANCE instance, int templateId, int iconId, const wchar_t* greeting,
                  ShellTextLookup lookup) {
  INITCOMMONCONTROLSEX icc = {sizeof icc, 0xFF};
  InitCommonControlsEx(&icc);
  ShellState state{iconId, lookup(greeting), lookup};
  const DLGPROC dialogProc = &ShellProc;
  return static_cast<int>(DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), nullptr, dialogProc,
                                          reinterpret_cast<LPARAM>(&state)));
}
