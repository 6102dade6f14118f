/*
 * Ties Win32 menus to the CMenu objects that own them and shows them as popups. LoadMenu goes
 * through Attach, which records the owner in the permanent map; DestroyMenu and the destructor
 * detach before destroying. While a popup is open, the thread state names its window and menu, so
 * code that runs during tracking can find them.
 */
#include "platform/framework/CMenu.h"

#include "platform/framework/AfxModule.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/CWndThreadState.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
typedef CHandleMap<HMENU, CMenu, CMenuTemporary> CMenuHandleMap;

// Restores the thread's tracking state however TrackPopupMenu returns.
class TrackingScope {
 public:
  // The previous values are saved, not assumed null, so if one popup opens while another is
  // tracked, closing the inner one brings back the outer one's state.
  TrackingScope(HWND hWnd, HMENU hMenu)
      : state_(CWndThreadState::Current()),
        oldWindow_(state_.hTrackingWindow),
        oldMenu_(state_.hTrackingMenu) {
    state_.hTrackingWindow = hWnd;
    state_.hTrackingMenu = hMenu;
  }
  ~TrackingScope() {
    state_.hTrackingWindow = oldWindow_;
    state_.hTrackingMenu = oldMenu_;
  }

 private:
  CWndThreadState& state_;
  HWND oldWindow_;
  HMENU oldMenu_;
};
}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) { return CMenuHandleMap::FromHandle(hMenu); }
CMenu* CMenu::FromHandlePermanent(HMENU hMenu) { return CMenuHandleMap::LookupPermanent(hMenu); }
void CMenu::DeleteTempMap() { CMenuHandleMap::DeleteTemporaries(); }

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || m_hMenu || !::IsMenu(hMenu)) return FALSE;
  // Fails when another object already owns the menu. m_hMenu is set only afterwards, so a refused
  // object stays empty and its destructor leaves the menu alone.
  if (!CMenuHandleMap::SetPermanent(hMenu, this)) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) CMenuHandleMap::RemovePermanent(h, this);
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::LoadMenu(LPCWSTR lpszResourceName) {
  return Attach(::LoadMenuW(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detaching first drops the map entry before Windows can reuse the handle value. Windows itself
  // destroys a menu assigned to a window along with that window, so such a menu should be detached
  // from its object.
  return ::DestroyMenu(Detach());
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // Without a buffer the call returns only the length, not counting the null: for "Open" it gives
  // 4, so 5 characters are reserved below.
  int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
  if (length <= 0) {
    rString.Empty();
    return 0;
  }
  ::GetMenuStringW(m_hMenu, nIDItem, rString.GetBuffer(length + 1), length + 1, nFlags);
  rString.ReleaseBuffer();
  return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  TrackingScope tracking(pWnd->GetSafeHwnd(), m_hMenu);
  // With TPM_RETURNCMD in nFlags the result is the chosen command's identifier, or 0 if none was
  // chosen, rather than a success flag.
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
  TrackingScope tracking(pWnd->GetSafeHwnd(), m_hMenu);
  return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd->GetSafeHwnd(), lptpm);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
