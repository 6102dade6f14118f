// Winsock must come before anything that includes windows.h.
#include <winsock2.h>

#include "controls/CKwNetPathExchange.h"

namespace NS_KwWinCtrl {

namespace {
constexpr WORD kWinsockVersion = MAKEWORD(2, 2);
}

CKwNetPathExchange::CKwNetPathExchange() {
  WSADATA data = {};
  if (WSAStartup(kWinsockVersion, &data) != 0) return;
  if (data.wVersion != kWinsockVersion) {
    WSACleanup();
    return;
  }
  m_bStarted = true;
}

// Cleans up only what it started, so the process's Winsock count stays balanced.
CKwNetPathExchange::~CKwNetPathExchange() {
  m_nState = 0;
  m_arrItems.RemoveAll();
  if (m_bStarted) WSACleanup();
}

}  // namespace NS_KwWinCtrl
