#include "controls/DelayLoadFailure.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <commdlg.h>
#include <mmsystem.h>

#include <atomic>
#include <cstring>
#include <iterator>

#include "controls/CAPIHook.h"
#include "platform/framework/AfxMessageBox.h"
#include "platform/framework/CString.h"

namespace {

struct DelayedLibrary {
  LPCSTR pszName;
  // What the user loses, as the message told once says it; null for a library each of whose
  // stand-ins tells at every call what it cannot do (a dialog: each is a command of the user).
  LPCWSTR pszLoss;
};

// Every library of pagora_delay_loaded (CMakeLists.txt).
constexpr DelayedLibrary kLibraries[] = {
    {"opengl32.dll", L"音乐盒的动画将不显示"},
    {"glu32.dll", L"音乐盒的动画将不显示"},
    {"winmm.dll", L"翻页将没有声音"},
    {"comdlg32.dll", nullptr},
};

std::atomic<bool> g_told[std::size(kLibraries)];

// The library's place in kLibraries; -1 for another.
int IndexOf(LPCSTR pszLibrary) {
  for (size_t i = 0; i < std::size(kLibraries); ++i)
    if (pszLibrary && ::lstrcmpiA(pszLibrary, kLibraries[i].pszName) == 0) return static_cast<int>(i);
  return -1;
}

// A function of the exact type of `Function` that returns `kFailure`: the value by which the
// function reports failure (FALSE, NULL, an error code), or nothing for a void function. Its
// type makes the 32-bit build's stand-in remove the caller's arguments as the function would.
template <typename Function, auto kFailure>
struct StandIn;
template <typename Result, typename... Args, auto kFailure>
struct StandIn<Result(WINAPI*)(Args...), kFailure> {
  static Result WINAPI Call(Args...) { return static_cast<Result>(kFailure); }
};

#define PAGORA_STAND_IN(function, failure) \
  { #function, ToProc(&StandIn<decltype(&::function), failure>::Call) }

// The common dialogs, of comdlg32.dll, as the message names them.
constexpr wchar_t kFileDialog[] = L"文件对话框";
constexpr wchar_t kColorDialog[] = L"颜色对话框";

void TellDialogNotShown(LPCWSTR pszDialog);

// The stand-in of a function that shows a dialog the user asked for: tells at every call that the
// dialog cannot be shown, as each call is a command of its own (a save that is not made is never
// passed over in silence), and answers as if the user cancelled the dialog.
template <typename Function, const wchar_t* kDialog>
struct DialogStandIn;
template <typename... Args, const wchar_t* kDialog>
struct DialogStandIn<BOOL(WINAPI*)(Args...), kDialog> {
  static BOOL WINAPI Call(Args...) {
    TellDialogNotShown(kDialog);
    return FALSE;
  }
};

#define PAGORA_DIALOG_STAND_IN(function, dialog) \
  { #function, ToProc(&DialogStandIn<decltype(&::function), dialog>::Call) }

struct StandInEntry {
  LPCSTR pszFunction;
  PROC pfnStandIn;
};

// Every function the programs call of those libraries (tests/author checks the two programs
// against it). What each failure means to its caller: a common dialog returns "cancelled" (and is
// told), the page-turn sound is not played, and the animation window gets no OpenGL context and
// draws nothing.
const StandInEntry* StandIns(size_t& count) {
  static const StandInEntry kStandIns[] = {
      PAGORA_DIALOG_STAND_IN(GetOpenFileNameW, kFileDialog),
      PAGORA_DIALOG_STAND_IN(GetSaveFileNameW, kFileDialog),
      PAGORA_DIALOG_STAND_IN(ChooseColorW, kColorDialog),
      PAGORA_STAND_IN(sndPlaySoundW, FALSE),
      PAGORA_STAND_IN(wglCreateContext, 0),
      PAGORA_STAND_IN(wglMakeCurrent, FALSE),
      PAGORA_STAND_IN(wglDeleteContext, FALSE),
      PAGORA_STAND_IN(wglGetProcAddress, 0),
      PAGORA_STAND_IN(glGetString, 0),
      PAGORA_STAND_IN(glAlphaFunc, 0),
      PAGORA_STAND_IN(glBegin, 0),
      PAGORA_STAND_IN(glBindTexture, 0),
      PAGORA_STAND_IN(glBlendFunc, 0),
      PAGORA_STAND_IN(glClear, 0),
      PAGORA_STAND_IN(glClearColor, 0),
      PAGORA_STAND_IN(glClearDepth, 0),
      PAGORA_STAND_IN(glDeleteTextures, 0),
      PAGORA_STAND_IN(glDepthFunc, 0),
      PAGORA_STAND_IN(glEnable, 0),
      PAGORA_STAND_IN(glEnd, 0),
      PAGORA_STAND_IN(glGenTextures, 0),
      PAGORA_STAND_IN(glHint, 0),
      PAGORA_STAND_IN(glLightfv, 0),
      PAGORA_STAND_IN(glLoadIdentity, 0),
      PAGORA_STAND_IN(glMatrixMode, 0),
      PAGORA_STAND_IN(glPopMatrix, 0),
      PAGORA_STAND_IN(glPushMatrix, 0),
      PAGORA_STAND_IN(glReadBuffer, 0),
      PAGORA_STAND_IN(glReadPixels, 0),
      PAGORA_STAND_IN(glRotatef, 0),
      PAGORA_STAND_IN(glScalef, 0),
      PAGORA_STAND_IN(glShadeModel, 0),
      PAGORA_STAND_IN(glTexCoord2f, 0),
      PAGORA_STAND_IN(glTexImage2D, 0),
      PAGORA_STAND_IN(glTexParameteri, 0),
      PAGORA_STAND_IN(glTranslatef, 0),
      PAGORA_STAND_IN(glVertex3f, 0),
      PAGORA_STAND_IN(glViewport, 0),
      PAGORA_STAND_IN(gluLookAt, 0),
      PAGORA_STAND_IN(gluPerspective, 0),
  };
  count = std::size(kStandIns);
  return kStandIns;
}

#undef PAGORA_STAND_IN
#undef PAGORA_DIALOG_STAND_IN

// The first line of the message: what failed.
CString WhatFailed(LPCSTR pszLibrary, LPCSTR pszMissingFunction) {
  CString text;
  if (pszMissingFunction)
    text.Format(L"系统库 %s 缺少函数 %s。", CString(pszLibrary), CString(pszMissingFunction));
  else
    text.Format(L"无法载入系统库 %s。", CString(pszLibrary));
  return text;
}

void TellDialogNotShown(LPCWSTR pszDialog) {
  constexpr char kLibrary[] = "comdlg32.dll";
  // Its stand-in runs either because the library did not load or because it lacks the function.
  CString reason = WhatFailed(kLibrary, nullptr);
  if (::GetModuleHandleA(kLibrary)) reason.Format(L"系统库 %s 缺少所需的函数。", CString(kLibrary));
  CString text;
  text.Format(L"%s\n无法显示%s。", reason, pszDialog);
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

}  // namespace

FARPROC WINAPI DelayLoadFailure::OnFailure(unsigned notice, PDelayLoadInfo info) {
  if (notice != dliFailLoadLib && notice != dliFailGetProc) return nullptr;
  const LPCSTR pszFunction = info->dlp.fImportByName ? info->dlp.szProcName : nullptr;
  const FARPROC pfnStandIn = StandInFor(info->szDll, pszFunction);
  const bool bLoaded = notice == dliFailGetProc && info->hmodCur != ::GetModuleHandleW(nullptr);
  if (!pfnStandIn) {
    TellProgramEnds(info->szDll, bLoaded ? pszFunction : nullptr);
    return nullptr;
  }
  // A library without a loss to tell has stand-ins that tell at each call.
  const bool bTellOnce = kLibraries[IndexOf(info->szDll)].pszLoss != nullptr;
  if (notice == dliFailLoadLib) {
    if (bTellOnce) TellOnce(info->szDll, nullptr);
    return reinterpret_cast<FARPROC>(ModuleWithoutExports());
  }
  // A library that did not load was told of when it failed.
  if (bLoaded && bTellOnce) TellOnce(info->szDll, pszFunction);
  return pfnStandIn;
}

FARPROC DelayLoadFailure::StandInFor(LPCSTR pszLibrary, LPCSTR pszFunction) {
  if (IndexOf(pszLibrary) < 0 || !pszFunction) return nullptr;
  size_t nCount = 0;
  const StandInEntry* entries = StandIns(nCount);
  for (size_t i = 0; i < nCount; ++i)
    if (std::strcmp(entries[i].pszFunction, pszFunction) == 0) return entries[i].pfnStandIn;
  return nullptr;
}

void DelayLoadFailure::TellOnce(LPCSTR pszLibrary, LPCSTR pszMissingFunction) {
  const int nIndex = IndexOf(pszLibrary);
  if (g_told[nIndex].exchange(true)) return;
  CString text;
  text.Format(L"%s\n%s，程序继续运行。", WhatFailed(pszLibrary, pszMissingFunction),
              kLibraries[nIndex].pszLoss);
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

void DelayLoadFailure::TellProgramEnds(LPCSTR pszLibrary, LPCSTR pszMissingFunction) {
  CString text;
  text.Format(L"%s\n程序无法继续运行，即将退出。", WhatFailed(pszLibrary, pszMissingFunction));
  AfxMessageBox(text, MB_OK | MB_ICONSTOP);
}

HMODULE DelayLoadFailure::ModuleWithoutExports() {
  // Each handle given out counts a reference: of two threads that both failed to load the
  // library, the helper frees the handle of the second.
  HMODULE hModule = nullptr;
  ::GetModuleHandleExW(0, nullptr, &hModule);
  return hModule;
}
