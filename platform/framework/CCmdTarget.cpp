/*
 * Finds handlers by walking message maps from the most derived class to its bases, and runs
 * commands through the entry found. The wait cursor calls are passed on to the application object.
 */
#include "platform/framework/CCmdTarget.h"

#include "platform/framework/CWinApp.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  // The entry with a null pfn ends the search of a table, and the null base-map pointer below ends
  // the chain.
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const {
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e)
      if (e->nMessage == nMessage && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
        return e;
  }
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT message = HIWORD(static_cast<DWORD>(nCode));
  if (message == 0) message = WM_COMMAND;
  const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, LOWORD(static_cast<DWORD>(nCode)), nID);
  if (!entry) return FALSE;
  // With pHandlerInfo the call only asks who would handle the command; the handler is not run.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    return TRUE;
  }
  // The cast to short restores the sign of negative notification codes: 0xFFFE becomes -2.
  AfxMessageArgs args = {message, 0, 0, nID, static_cast<short>(LOWORD(nCode)), pExtra, 0};
  return entry->pfn(this, args);
}

void CCmdTarget::BeginWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor() {
  if (CWinApp* app = AfxGetApp()) app->DoWaitCursor(-1);
}
