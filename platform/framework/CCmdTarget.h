// Base of every object that receives messages or commands through a message map: windows and
// the application object.
#pragma once
#include "platform/framework/CObject.h"
#include "platform/framework/MessageMap.h"

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Routes a command or notification through the message map. nCode carries the notification
  // code in its low word and the carrying message in its high word (0: WM_COMMAND).
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

  // The first entry of the class's map chain, most derived first, that matches.
  const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

  // The wait cursor around a long operation of the user-interface thread (the application's
  // DoWaitCursor); pairs nest. Nothing happens without an application object.
  void BeginWaitCursor();
  void EndWaitCursor();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};
