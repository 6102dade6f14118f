// Up-down controls (UPDOWN_CLASS windows).
#pragma once
#include "platform/framework/CWnd.h"

class CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  // Goes through the full, virtual Create, so a derived control's own Create takes part.
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The cast reaches the longer Create, which the four-argument one hides by name.
    return static_cast<CWnd*>(this)->Create(UPDOWN_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
  }

  BOOL SetAccel(int nAccel, UDACCEL* pAccel) {
    return static_cast<BOOL>(SendMessage(UDM_SETACCEL, static_cast<WPARAM>(nAccel), reinterpret_cast<LPARAM>(pAccel)));
  }
  // nAccel is the capacity of pAccel in entries; the result is the number of accelerators the
  // control has.
  UINT GetAccel(int nAccel, UDACCEL* pAccel) const {
    return static_cast<UINT>(::SendMessageW(m_hWnd, UDM_GETACCEL, static_cast<WPARAM>(nAccel),
                                            reinterpret_cast<LPARAM>(pAccel)));
  }
  // The base is 10 or 16. Returns the previous base, or 0 when the control rejects the new one.
  int SetBase(int nBase) { return static_cast<int>(SendMessage(UDM_SETBASE, static_cast<WPARAM>(nBase), 0)); }
  UINT GetBase() const { return static_cast<UINT>(::SendMessageW(m_hWnd, UDM_GETBASE, 0, 0)); }
  // Returns the previous buddy, wrapped by FromHandle.
  CWnd* SetBuddy(CWnd* pWndBuddy) {
    return FromHandle(reinterpret_cast<HWND>(
        SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy->GetSafeHwnd()), 0)));
  }
  CWnd* GetBuddy() const {
    return FromHandle(reinterpret_cast<HWND>(::SendMessageW(m_hWnd, UDM_GETBUDDY, 0, 0)));
  }
  // The position travels in the low word, so only 16 bits arrive; SetPos32 takes the full int.
  int SetPos(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
  // Hands back the message result undivided: the position is in the low word, and a nonzero high
  // word signals an error.
  int GetPos() const { return static_cast<int>(::SendMessageW(m_hWnd, UDM_GETPOS, 0, 0)); }
  int SetPos32(int nPos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, nPos)); }
  // Reports failure through lpbError, since each int can be a position.
  int GetPos32(LPBOOL lpbError = nullptr) const {
    return static_cast<int>(::SendMessageW(m_hWnd, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
  }
  // The message wants the upper limit in the low word and the lower limit in the high word, the
  // reverse of this method's parameter order.
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
  DWORD GetRange() const { return static_cast<DWORD>(::SendMessageW(m_hWnd, UDM_GETRANGE, 0, 0)); }
  void GetRange(int& lower, int& upper) const {
    DWORD range = GetRange();
    // Undoes the packing of SetRange. The casts to short restore negative limits: a range of -10
    // to 100 comes back as 0xFFF60064, which splits into lower = -10 and upper = 100.
    lower = static_cast<short>(HIWORD(range));
    upper = static_cast<short>(LOWORD(range));
  }
  void GetRange32(int& lower, int& upper) const {
    ::SendMessageW(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  }
};
