// Starts Winsock 2.2 for the life of the authoring program and cleans it up at exit. No socket is
// ever opened; the object only keeps the network stack initialised as the program always has.
#pragma once
#include <windows.h>
#include "platform/framework/Framework.h"

namespace NS_KwWinCtrl {

struct SNetPathItem {
  CString strName;
  CString strPath;
  CString strComment;
};

class CKwNetPathExchange {
 public:
  CKwNetPathExchange();
  virtual ~CKwNetPathExchange();
  CKwNetPathExchange(const CKwNetPathExchange&) = delete;
  CKwNetPathExchange& operator=(const CKwNetPathExchange&) = delete;

  // Whether Winsock 2.2 was granted and is held until destruction.
  bool IsStarted() const { return m_bStarted; }

 private:
  int m_nState = 0;
  CArray<SNetPathItem> m_arrItems;
  int m_nCurrent = 0;
  CString m_strHost;
  bool m_bStarted = false;
};

}  // namespace NS_KwWinCtrl
