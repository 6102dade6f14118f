// The Flash player control as the programs host it. No player can run here, so this control keeps
// the player's creation call, its Movie property and its Stop method, remembers the movie path as
// its window text and draws nothing: its window has an empty region, so whatever the window below
// paints (the element's placeholder) stays visible while the "player" is shown.
#pragma once
#include <windows.h>

#include "platform/framework/FrameworkWindows.h"

class CShockwaveFlash : public CWnd {
  DECLARE_DYNAMIC(CShockwaveFlash)

 public:
  // Dispatch ids of the player's interface that the programs use.
  static constexpr DISPID kDispMovie = 0x66;
  static constexpr DISPID kDispStop = 0x71;

  // {D27CDB6E-AE6D-11CF-96B8-444553540000}
  static CLSID GetClsid();

  // A child window of the player's class; the class name argument is ignored, as the player's.
  BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

  // The Movie property: a path loads (and starts) a movie, an empty string unloads it.
  void SetMovie(LPCWSTR lpszPath);
  CString GetMovie() const;
  // The Stop method.
  void Stop();
  // A movie is loaded and was not stopped since.
  BOOL IsPlaying() const { return m_bPlaying; }

 private:
  BOOL m_bPlaying = FALSE;
};
