/*
 * Keeps a list of records, one per attached window, and makes the skinned bars follow what other
 * modules do to that window through User32. A replacement looks up the record with Recorded,
 * brings the bars into line and calls the real function; without a record only the real call
 * remains. AttachWindowScrollBars builds a record, LayoutWindowScrollBars stores its shown flags
 * and moves the three windows, and DetachWindowScrollBars frees it. Calls written with :: here
 * reach the real functions, so the replacements do not call themselves. The hooks come off only
 * after the last record is detached.
 */
#include "controls/WindowScrollInfo.h"

#include <type_traits>

#include "controls/CAPIHook.h"
#include "controls/CKwScrollBar.h"
#include "controls/CKwStubWnd.h"
#include "platform/framework/AfxCallGuarded.h"

namespace NS_KwWinCtrl {

namespace {

// The list is read by the replacements on any thread that calls a hooked function, and changed
// only on the thread that attached the windows. The lock guards the array itself; it is never
// held across a call of a real User32 function, since those send messages.
class ListLock {
 public:
  ListLock() { ::EnterCriticalSection(&Section()); }
  ~ListLock() { ::LeaveCriticalSection(&Section()); }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  static CRITICAL_SECTION& Section() {
    static CRITICAL_SECTION section = [] {
      CRITICAL_SECTION s;
      ::InitializeCriticalSection(&s);
      return s;
    }();
    return section;
  }
};

// Takes no lock itself, so the ListLock has to come from the caller.
CArray<WindowScrollInfo*, WindowScrollInfo*>& ScrollList() {
  static CArray<WindowScrollInfo*, WindowScrollInfo*> list;
  return list;
}

// ---- the list, under its lock ----

INT_PTR IndexOf(HWND hWnd) {
  // Searches by handle. The index it returns holds only until an earlier record is removed,
  // because RemoveAt moves the later ones down.
  ListLock lock;
  auto& list = ScrollList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (list[i]->hWnd == hWnd) return i;
  }
  // After the last record has gone, the first failed search gives the array's spare memory back.
  if (list.GetSize() == 0) list.FreeExtra();
  return -3;
}

// Only the fetch is locked. The caller goes on using the pointer without the lock, so it has to be
// on the thread that attaches and detaches the windows.
WindowScrollInfo* RecordAt(INT_PTR index) {
  ListLock lock;
  return ScrollList().GetAt(index);  // throws for an index outside the list
}

// Unlinks the record without freeing it and hands it to the caller. Destroying the bar windows
// sends messages, so that has to wait until the lock is released.
WindowScrollInfo* TakeRecord(HWND hWnd) {
  ListLock lock;
  auto& list = ScrollList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (list[i]->hWnd != hWnd) continue;
    WindowScrollInfo* record = list[i];
    list.RemoveAt(i);
    return record;
  }
  return nullptr;
}

INT_PTR Append(WindowScrollInfo* record) {
  ListLock lock;
  return ScrollList().Add(record);
}

// A record changes only on the thread whose windows it holds (a worker's lookup leaves another
// thread's records alone: it could not destroy their windows).
bool OnOwnThread(const WindowScrollInfo* record) {
  // The vertical bar stands for all three windows, which are created together on one thread. A
  // record without a bar window counts as the caller's own.
  HWND hBar = record->pVertBar ? record->pVertBar->GetSafeHwnd() : nullptr;
  return !hBar || ::GetWindowThreadProcessId(hBar, nullptr) == ::GetCurrentThreadId();
}

// SB_CTL, SB_BOTH and unknown values give null, so a replacement can pass nBar on unchecked and
// then finds no bar to update.
CKwScrollBar* BarOf(const WindowScrollInfo* record, int nBar) {
  if (nBar == SB_VERT) return record->pVertBar;
  if (nBar == SB_HORZ) return record->pHorzBar;
  return nullptr;
}

// The bars are children of the attached window's parent and can be destroyed with it while the
// record still points to their objects, so the handle is tested as well as the pointer.
BOOL BarWindowExists(const CKwScrollBar* bar) { return bar && ::IsWindow(bar->GetSafeHwnd()); }

// The record of a window the replacement may act on, or null.
WindowScrollInfo* Recorded(HWND hWnd) {
  // The lookup may detach the record of a dead window, so the record is fetched only afterwards.
  // Both negative results mean there is nothing to act on.
  INT_PTR index = FindWindowScrollInfo(hWnd);
  if (index < 0) return nullptr;
  WindowScrollInfo* record = RecordAt(index);
  return OnOwnThread(record) ? record : nullptr;
}

// Looks the index up afresh instead of keeping one, and passes an empty rectangle so that the
// places are worked out from the client area.
void Relayout(HWND hWnd, BOOL bHorz, BOOL bVert) {
  INT_PTR index = FindWindowScrollInfo(hWnd);
  if (index >= 0) LayoutWindowScrollBars(index, bHorz, bVert, RECT{});
}

void ShowBar(CWnd* wnd, int nCmdShow) {
  if (wnd && ::IsWindow(wnd->GetSafeHwnd())) ::ShowWindow(wnd->m_hWnd, nCmdShow);
}

// A bar that is switched off arrives with the all-zero rectangle, so it is shrunk to nothing as
// well as hidden. One hidden only because its window is hidden still gets its proper place.
void MoveBar(CWnd* wnd, const RECT& rc, BOOL bShow) {
  if (!wnd || !::IsWindow(wnd->GetSafeHwnd())) return;
  ::MoveWindow(wnd->m_hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  ::ShowWindow(wnd->m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

void BringToTop(CWnd* wnd) {
  if (wnd && ::IsWindow(wnd->GetSafeHwnd())) ::BringWindowToTop(wnd->m_hWnd);
}

// ---- the replacements: each has the exact type of the function it replaces ----

int WINAPI HookedSetScrollInfo(HWND hWnd, int nBar, LPCSCROLLINFO lpsi, BOOL bRedraw) {
  AfxCallGuarded([&] {
    WindowScrollInfo* record = nBar == SB_CTL || !lpsi ? nullptr : Recorded(hWnd);
    if (!record) return;
    // The skinned bar is updated before the real call, so this reads the values from before the
    // change. When the window merely lacks scroll bars the merge still goes ahead; any other
    // failure leaves the skinned bar alone.
    SCROLLINFO current = {sizeof current, SIF_ALL};
    if (!::GetScrollInfo(hWnd, nBar, &current) && ::GetLastError() != ERROR_NO_SCROLLBARS) return;
    MergedScrollInfo merge = MergeScrollInfo(current, *lpsi);
    const BOOL bShown = nBar == SB_VERT ? record->bVertShown : record->bHorzShown;
    // Only the flag of the bar named by nBar changes, the other is passed back as it was. Hiding a
    // vertical bar while both are shown gives bHorz TRUE and bVert FALSE; a bar that is already
    // hidden needs no new layout.
    if (!merge.bHide) {
      Relayout(hWnd, nBar == SB_HORZ ? TRUE : record->bHorzShown, nBar == SB_VERT ? TRUE : record->bVertShown);
    } else if (bShown) {
      Relayout(hWnd, nBar == SB_HORZ ? FALSE : record->bHorzShown, nBar == SB_VERT ? FALSE : record->bVertShown);
    }
    CKwScrollBar* bar = BarOf(record, nBar);
    if (BarWindowExists(bar)) {
      // The caller's structure is const and goes unchanged to the real function below, so the
      // clamped position is put into a copy.
      SCROLLINFO passed = *lpsi;
      passed.nPos = merge.nPassedPos;
      bar->SendMessage(SBM_SETSCROLLINFO, bRedraw, reinterpret_cast<LPARAM>(&passed));
    }
  });
  return ::SetScrollInfo(hWnd, nBar, lpsi, bRedraw);
}

BOOL WINAPI HookedGetScrollInfo(HWND hWnd, int nBar, LPSCROLLINFO lpsi) {
  // The second function supplies the result if the lookup throws: null, which leaves the answer to
  // the real function.
  WindowScrollInfo* record = nBar == SB_CTL || !lpsi ? nullptr : AfxCallGuarded([&] { return Recorded(hWnd); }, [] {
    return static_cast<WindowScrollInfo*>(nullptr);
  });
  if (!record) return ::GetScrollInfo(hWnd, nBar, lpsi);
  ::GetScrollInfo(hWnd, nBar, lpsi);
  // The skinned bar writes into the same structure after the real call, so its values replace the
  // system's. Without a bar window the result is FALSE.
  CKwScrollBar* bar = BarOf(record, nBar);
  if (!BarWindowExists(bar)) return FALSE;
  bar->SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi));
  return TRUE;
}

BOOL WINAPI HookedShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  WindowScrollInfo* record = wBar == SB_CTL ? nullptr : AfxCallGuarded([&] { return Recorded(hWnd); }, [] {
    return static_cast<WindowScrollInfo*>(nullptr);
  });
  BOOL result = ::ShowScrollBar(hWnd, wBar, bShow);
  if (!record) return result;
  AfxCallGuarded([&] {
    // SB_BOTH sets both flags, a single bar only its own. With both shown, SB_HORZ and bShow FALSE
    // give bHorz FALSE and leave bVert TRUE.
    BOOL bHorz = wBar == SB_HORZ || wBar == SB_BOTH ? bShow : record->bHorzShown;
    BOOL bVert = wBar == SB_VERT || wBar == SB_BOTH ? bShow : record->bVertShown;
    Relayout(hWnd, bHorz, bVert);
    if (record->bHorzShown && BarWindowExists(record->pHorzBar)) ::InvalidateRect(record->pHorzBar->m_hWnd, nullptr, TRUE);
    if (record->bVertShown && BarWindowExists(record->pVertBar)) ::InvalidateRect(record->pVertBar->m_hWnd, nullptr, TRUE);
  });
  return result;
}

BOOL WINAPI HookedSetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  AfxCallGuarded([&] {
    WindowScrollInfo* record = nBar == SB_CTL ? nullptr : Recorded(hWnd);
    CKwScrollBar* bar = record ? BarOf(record, nBar) : nullptr;
    if (!bar) return;
    const BOOL bShown = nBar == SB_VERT ? record->bVertShown : record->bHorzShown;
    // The same rule as in MergeScrollInfo: a range such as 0 to 0 has nowhere to scroll and hides
    // the bar, 0 to 1 shows it. A hidden bar still receives the range below.
    if (nMinPos < nMaxPos) {
      Relayout(hWnd, nBar == SB_HORZ ? TRUE : record->bHorzShown, nBar == SB_VERT ? TRUE : record->bVertShown);
    } else if (bShown) {
      Relayout(hWnd, nBar == SB_HORZ ? FALSE : record->bHorzShown, nBar == SB_VERT ? FALSE : record->bVertShown);
    }
    if (BarWindowExists(bar)) bar->SetScrollRange(nMinPos, nMaxPos, bRedraw);
  });
  return ::SetScrollRange(hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

int WINAPI HookedSetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  AfxCallGuarded([&] {
    WindowScrollInfo* record = nBar == SB_CTL ? nullptr : Recorded(hWnd);
    CKwScrollBar* bar = record ? BarOf(record, nBar) : nullptr;
    // An unchanged position is not sent again, which spares the bar a needless update. No layout
    // is needed, as a position does not decide whether a bar is shown.
    if (BarWindowExists(bar) && bar->GetScrollPos() != nPos) bar->SetScrollPos(nPos, bRedraw);
  });
  return ::SetScrollPos(hWnd, nBar, nPos, bRedraw);
}

// After the window moved or changed size, its bars follow with their current flags.
void RelayoutAfterMove(HWND hWnd) {
  // Must run after the real move, because the layout reads the window's client rectangle. The
  // flags are passed unchanged, so no room is taken off for a newly shown bar.
  AfxCallGuarded([&] {
    WindowScrollInfo* record = Recorded(hWnd);
    if (record) Relayout(hWnd, record->bHorzShown, record->bVertShown);
  });
}

BOOL WINAPI HookedMoveWindow(HWND hWnd, int x, int y, int cx, int cy, BOOL bRepaint) {
  BOOL result = ::MoveWindow(hWnd, x, y, cx, cy, bRepaint);
  RelayoutAfterMove(hWnd);
  return result;
}

BOOL WINAPI HookedSetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
  BOOL result = ::SetWindowPos(hWnd, hWndInsertAfter, x, y, cx, cy, uFlags);
  RelayoutAfterMove(hWnd);
  return result;
}

BOOL WINAPI HookedBringWindowToTop(HWND hWnd) {
  BOOL result = ::BringWindowToTop(hWnd);
  // The bars are siblings of the window, so raising it alone could put it over them. They are
  // raised after it, and the stub only when both bars meet in the corner.
  AfxCallGuarded([&] {
    WindowScrollInfo* record = Recorded(hWnd);
    if (!record || !record->bVisible) return;
    if (record->bHorzShown) BringToTop(record->pHorzBar);
    if (record->bVertShown) BringToTop(record->pVertBar);
    if (record->bHorzShown && record->bVertShown) BringToTop(record->pStub);
  });
  return result;
}

BOOL WINAPI HookedShowWindow(HWND hWnd, int nCmdShow) {
  BOOL result = ::ShowWindow(hWnd, nCmdShow);
  AfxCallGuarded([&] {
    WindowScrollInfo* record = Recorded(hWnd);
    // Only plain hiding and showing are followed; other commands, such as minimising, leave
    // bVisible and the bars as they are.
    if (!record || (nCmdShow != SW_HIDE && nCmdShow != SW_SHOW)) return;
    // Remembered in the record so that a layout made while the window is hidden moves the bars
    // without showing them.
    record->bVisible = nCmdShow == SW_SHOW;
    if (record->bHorzShown && record->bVertShown) {
      ShowBar(record->pHorzBar, nCmdShow);
      ShowBar(record->pVertBar, nCmdShow);
      ShowBar(record->pStub, nCmdShow);
    } else if (record->bHorzShown) {
      ShowBar(record->pHorzBar, nCmdShow);
      ShowBar(record->pVertBar, SW_HIDE);
      ShowBar(record->pStub, SW_HIDE);
    } else if (record->bVertShown) {
      ShowBar(record->pVertBar, nCmdShow);
      ShowBar(record->pHorzBar, SW_HIDE);
      ShowBar(record->pStub, SW_HIDE);
    }
  });
  return result;
}

BOOL WINAPI HookedEnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
  return ::EnableScrollBar(hWnd, wSBflags, wArrows);
}

BOOL WINAPI HookedDestroyWindow(HWND hWnd) {
  // Detaching comes first, while the handle is still valid. The bars are siblings, not children,
  // so destroying the window would not take them along.
  AfxCallGuarded([&] {
    if (Recorded(hWnd)) DetachWindowScrollBars(hWnd);
  });
  return ::DestroyWindow(hWnd);
}

BOOL WINAPI HookedEnableWindow(HWND hWnd, BOOL bEnable) {
  // Disabling a window does not reach its siblings, so the shown bars are switched separately.
  AfxCallGuarded([&] {
    WindowScrollInfo* record = Recorded(hWnd);
    if (!record) return;
    if (record->bVertShown && BarWindowExists(record->pVertBar)) record->pVertBar->EnableWindow(bEnable);
    if (record->bHorzShown && BarWindowExists(record->pHorzBar)) record->pHorzBar->EnableWindow(bEnable);
  });
  return ::EnableWindow(hWnd, bEnable);
}

// Real serves only the compile-time check. A replacement whose parameters or calling convention
// differ from the function's would otherwise be called with the wrong stack or registers.
template <auto Hooked, auto Real>
constexpr PROC Replacement() {
  static_assert(std::is_same_v<decltype(Hooked), decltype(Real)>, "a replacement has its function's exact type");
  return ToProc(Hooked);
}

struct HookedFunction {
  LPCSTR name;
  PROC replacement;
};

// In the order of installation.
const HookedFunction kHookedFunctions[] = {
    {"SetScrollInfo", Replacement<&HookedSetScrollInfo, &::SetScrollInfo>()},
    {"SetScrollRange", Replacement<&HookedSetScrollRange, &::SetScrollRange>()},
    {"SetScrollPos", Replacement<&HookedSetScrollPos, &::SetScrollPos>()},
    {"MoveWindow", Replacement<&HookedMoveWindow, &::MoveWindow>()},
    {"SetWindowPos", Replacement<&HookedSetWindowPos, &::SetWindowPos>()},
    {"GetScrollInfo", Replacement<&HookedGetScrollInfo, &::GetScrollInfo>()},
    {"BringWindowToTop", Replacement<&HookedBringWindowToTop, &::BringWindowToTop>()},
    {"ShowWindow", Replacement<&HookedShowWindow, &::ShowWindow>()},
    {"ShowScrollBar", Replacement<&HookedShowScrollBar, &::ShowScrollBar>()},
    {"EnableScrollBar", Replacement<&HookedEnableScrollBar, &::EnableScrollBar>()},
    {"DestroyWindow", Replacement<&HookedDestroyWindow, &::DestroyWindow>()},
    {"EnableWindow", Replacement<&HookedEnableWindow, &::EnableWindow>()},
};
constexpr int kHookCount = sizeof kHookedFunctions / sizeof kHookedFunctions[0];

// Slot i belongs to entry i of kHookedFunctions; null means not installed.
CAPIHook* g_hooks[kHookCount] = {};
// The rich-edit libraries are not loaded ahead: no window of the programs is one, and a library
// that loads them later gives them the hooks through the Kernel32 hooks.
const wchar_t* const kPreloadedLibraries[] = {L"ComCtl32.dll"};
// One slot for each name in kPreloadedLibraries. The loading loop counts these slots, so a further
// name needs a further slot.
HMODULE g_preloaded[1] = {};

}  // namespace

ScrollBarPlacement PlaceWindowScrollBars(BOOL bHorz, BOOL bVert, BOOL bWasHorz, BOOL bWasVert,
                                         RECT rect, const RECT& rcClientInParent, BOOL bLeftScroll,
                                         int cxVScroll, int cyHScroll) {
  // Example: client area (10,10)-(210,110), both bars newly shown, each 17 thick. The rectangle
  // shrinks to (10,10)-(193,93), so the vertical bar gets (193,10)-(210,93), the horizontal one
  // (10,93)-(193,110) and the stub (193,93)-(210,110). A bar that was already shown takes nothing
  // off, since it is placed just outside the client area. A rectangle given by the caller is not
  // shrunk.
  if (::IsRectEmpty(&rect)) {
    rect = rcClientInParent;
    if (bVert && !bWasVert) rect.right -= cxVScroll;
    if (bHorz && !bWasHorz) rect.bottom -= cyHScroll;
  }
  if (bLeftScroll) rect.left -= cxVScroll;
  const int x = bLeftScroll ? rect.left : rect.right;
  ScrollBarPlacement place;
  place.bShowHorz = bHorz;
  place.bShowVert = bVert;
  place.bShowStub = bHorz && bVert;
  if (bHorz) place.rcHorz = {rect.left, rect.bottom, rect.right, rect.bottom + cyHScroll};
  if (bVert) place.rcVert = {x, rect.top, x + cxVScroll, rect.bottom};
  if (bHorz && bVert) place.rcStub = {x, rect.bottom, x + cxVScroll, rect.bottom + cyHScroll};
  return place;
}

MergedScrollInfo MergeScrollInfo(const SCROLLINFO& current, const SCROLLINFO& caller) {
  MergedScrollInfo result;
  result.merged = current;
  SCROLLINFO& m = result.merged;
  // Only the fields named in the caller's mask replace current ones. bHide can become TRUE only
  // when a range or a page is given.
  if (caller.fMask & SIF_RANGE) {
    m.nMin = caller.nMin;
    m.nMax = caller.nMax;
    result.bHide = m.nMin >= m.nMax;
  }
  if (caller.fMask & SIF_PAGE) {
    m.nPage = caller.nPage;
    // Counted in 64 bits, because the full int range has more positions than an int can hold. A
    // range of 0 to 9 has 10 positions: a page of 10 still shows the bar, a page of 11 hides it.
    const long long positions = static_cast<long long>(m.nMax) - m.nMin + 1;
    if (!result.bHide && static_cast<long long>(m.nPage) > positions) result.bHide = TRUE;
  }
  // Without SIF_POS the caller's value passes through unclamped.
  result.nPassedPos = caller.nPos;
  if (caller.fMask & SIF_POS) {
    m.nPos = caller.nPos;
    if (!result.bHide) {
      // With range 0 to 99, page 10 and position 95, the highest position is 99 - 9 = 90, so 90 is
      // passed on while merged keeps 95. The lower bound is applied last and wins if the page is
      // larger than the range.
      const long long page = m.nPage > 0 ? static_cast<long long>(m.nPage) - 1 : 0;
      const long long highest = static_cast<long long>(m.nMax) - page;
      long long pos = m.nPos;
      if (pos > highest) pos = highest;
      if (pos < m.nMin) pos = m.nMin;
      result.nPassedPos = static_cast<int>(pos);
    }
  }
  return result;
}

void InstallScrollApiHooks() {
  // Loaded before the patching below, so that the library's own calls into User32 are among those
  // replaced.
  for (size_t i = 0; i < sizeof g_preloaded / sizeof g_preloaded[0]; ++i) {
    if (!g_preloaded[i]) g_preloaded[i] = ::LoadLibraryW(kPreloadedLibraries[i]);
  }
  for (int i = 0; i < kHookCount; ++i) {
    // Filled slots are kept, so a second call creates no duplicates. The hooks are created without
    // patching, and PatchAll then handles them in one go.
    if (!g_hooks[i])
      g_hooks[i] = new CAPIHook("User32.dll", kHookedFunctions[i].name, kHookedFunctions[i].replacement,
                                CAPIHook::kDeferPatching);
  }
  CAPIHook::PatchAll(g_hooks, kHookCount);
}

void RemoveScrollApiHooks() {
  // Takes the first handle under the lock and detaches it outside, since that destroys windows.
  // Each round removes a record, so the loop ends with an empty list.
  for (;;) {
    HWND hWnd = nullptr;
    {
      ListLock lock;
      if (ScrollList().GetSize() == 0) break;
      hWnd = ScrollList()[0]->hWnd;
    }
    DetachWindowScrollBars(hWnd);
  }
  ScrollList().FreeExtra();
  CAPIHook::UnpatchAll(g_hooks, kHookCount);
  for (CAPIHook*& hook : g_hooks) {
    delete hook;
    hook = nullptr;
  }
  // Released last, so that the library stays loaded while its calls are being restored.
  for (HMODULE& library : g_preloaded) {
    if (library) ::FreeLibrary(library);
    library = nullptr;
  }
}

BOOL AttachWindowScrollBars(HWND hWnd) {
  if (!::IsWindow(hWnd)) return FALSE;
  ::ShowScrollBar(hWnd, SB_BOTH, FALSE);
  ::SetWindowLongPtrW(hWnd, GWL_STYLE, ::GetWindowLongPtrW(hWnd, GWL_STYLE) | WS_CLIPSIBLINGS);
  // The bars become children of this parent, so a window without one cannot be attached.
  HWND hParent = ::GetParent(hWnd);
  if (!hParent) return FALSE;
  // Attaching twice is harmless: the existing record stays and no second set of bars is made.
  if (IndexOf(hWnd) >= 0) return TRUE;

  // May be a temporary object of the framework, so it is used only within this call and not stored
  // in the record.
  CWnd* parent = CWnd::FromHandle(hParent);
  INT_PTR n;
  {
    ListLock lock;
    n = ScrollList().GetSize();
  }
  auto* record = new WindowScrollInfo;
  record->hWnd = hWnd;
  const DWORD barStyle = WS_CHILD | WS_CLIPSIBLINGS;
  // The ids advance by four per record: an empty list gives 0xFFFF0001 and 0xFFFF0002 for the bars
  // and 0xFFFF0003 for the stub, a list of one starts at 0xFFFF0005. SBS_HORZ is zero, so the
  // plain style makes a horizontal bar.
  const struct {
    CKwScrollBar** bar;
    int nBar;
    DWORD style;
    UINT id;
  } bars[] = {{&record->pVertBar, SB_VERT, barStyle | SBS_VERT, static_cast<UINT>(4 * n - 65535)},
              {&record->pHorzBar, SB_HORZ, barStyle, static_cast<UINT>(4 * n - 65534)}};
  for (const auto& b : bars) {
    // The new bar starts with the range, page and position of the window's own bar. It is created
    // empty and invisible, and a later layout gives it its place.
    SCROLLINFO si = {sizeof si, SIF_ALL};
    ::GetScrollInfo(hWnd, b.nBar, &si);
    *b.bar = new CKwScrollBar;
    (*b.bar)->Create(b.style, CRect(0, 0, 0, 0), parent, b.id);
    (*b.bar)->m_hWndNotify = hWnd;
    (*b.bar)->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    (*b.bar)->SendMessage(SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
  }
  record->pStub = new CKwStubWnd;
  record->pStub->Create(nullptr, L"Stub Region", barStyle, CRect(0, 0, 0, 0), parent, static_cast<UINT>(4 * n - 65533));
  record->pStub->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // Added only now, so that no lookup meets a record with some of its windows missing.
  Append(record);
  return TRUE;
}

BOOL DetachWindowScrollBars(HWND hWnd) {
  // Out of the list before anything is destroyed, so hooked calls made during the destruction no
  // longer find the record.
  WindowScrollInfo* record = TakeRecord(hWnd);
  if (!record) return FALSE;
  delete record->pStub;
  delete record->pHorzBar;
  delete record->pVertBar;
  delete record;
  return TRUE;
}

INT_PTR FindWindowScrollInfo(HWND hWnd) {
  INT_PTR index = IndexOf(hWnd);
  if (index < 0 || ::IsWindow(hWnd)) return index;
  // On another thread the record stays in the list, yet the caller is still told that the window
  // is gone.
  if (OnOwnThread(RecordAt(index))) DetachWindowScrollBars(hWnd);
  return -1;
}

INT_PTR CopyWindowScrollInfo(WindowScrollInfo* info, HWND hWnd) {
  if (!::IsWindow(hWnd)) return -1;
  // The copy is made under the lock, so the record cannot be removed halfway. Its pointers still
  // belong to the listed record and must not be deleted through the copy. On -1, info is left
  // untouched.
  ListLock lock;
  auto& list = ScrollList();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    if (list[i]->hWnd != hWnd) continue;
    *info = *list[i];
    return i;
  }
  return -1;
}

void LayoutWindowScrollBars(INT_PTR index, BOOL bHorzShown, BOOL bVertShown, RECT rect) {
  WindowScrollInfo* r = RecordAt(index);
  // Read before the new flags are stored: the placement compares old and new to tell which bar is
  // newly shown.
  const BOOL bWasHorz = r->bHorzShown;
  const BOOL bWasVert = r->bVertShown;
  r->bHorzShown = bHorzShown;
  r->bVertShown = bVertShown;
  // The bars are positioned in the parent's coordinates, so both corners of the client rectangle
  // are mapped there.
  RECT client = {};
  ::GetClientRect(r->hWnd, &client);
  ::MapWindowPoints(r->hWnd, ::GetParent(r->hWnd), reinterpret_cast<POINT*>(&client), 2);
  const BOOL bLeft = (::GetWindowLongPtrW(r->hWnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  ScrollBarPlacement place = PlaceWindowScrollBars(bHorzShown, bVertShown, bWasHorz, bWasVert, rect, client, bLeft,
                                                   ::GetSystemMetrics(SM_CXVSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
  MoveBar(r->pHorzBar, place.rcHorz, place.bShowHorz && r->bVisible);
  MoveBar(r->pVertBar, place.rcVert, place.bShowVert && r->bVisible);
  MoveBar(r->pStub, place.rcStub, place.bShowStub && r->bVisible);
}

WindowScrollInfo* GetWindowScrollInfoAt(INT_PTR index) { return RecordAt(index); }

}  // namespace NS_KwWinCtrl
