// The authoring program's application object: it owns, for the whole process, the one book, the
// folders the program works with, the screen scale and the page geometry derived from it, the
// editor's current character format and the working-copy counters. It is also the book model's
// host: the book reaches the program only through it.
#pragma once
#include <windows.h>

#include "book/BookDocument.h"
#include "book/BookHost.h"
#include "book/CharItem.h"
#include "controls/CKwSysCtrlFace.h"
#include "platform/framework/FrameworkWindows.h"

class CPagoraDlg;

class CPagoraApp : public CWinApp, public BookHost {
 public:
  CPagoraApp();
  ~CPagoraApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  // BookHost
  float GetScale() const override { return fScale; }
  int GetCanvasWidth() const override { return nCanvasWidth; }
  int GetCanvasHeight() const override { return nCanvasHeight; }
  CString GetExeDir() const override { return strExeDir; }
  CString GetTempDir() const override { return strTempDir; }
  int TakeAudioTempNo() override { return nAudioTempNo++; }
  int TakeFlashTempNo() override { return nFlashTempNo++; }
  void SetStatusText(const CString& strText) override;
  void RefreshViews() override;
  void BookJobEnded() override;
  void ShowMessage(const CString& strText) override;
  void BuildCharItems(std::vector<FontItem>& arrFonts, std::vector<CharItem>& items,
                      const CString& strText, int nSize, int bCentered, int nWeight) override;

  CString strExeDir;          // program folder, with a trailing backslash
  CString strBkImagesDir;     // strExeDir + "BkImages\"
  CString strBkAudioDir;      // strExeDir + "BkAudio\"
  CString strMusicSampleDir;  // strExeDir + "MusicSample\"
  CString strTempDir;         // "...\Pagora\Temp<n>\" of the common application data folder
  CPagoraDlg* pMainDlg = nullptr;  // the main window while it runs
  CString strPickerDir;       // the image picker's last folder
  float fScale;
  int nCanvasWidth;
  int nCanvasHeight;
  CharItem curFormat;         // what typed and pasted characters look like
  int nFlashTempNo = 0;
  int nAudioTempNo = 0;
  int nLinePitch;
  BookDocument doc;

 protected:
  afx_msg void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  ULONG_PTR gdiplusToken = 0;
};

// The program's one application object.
CPagoraApp& GetPagoraApp();

using NS_KwWinCtrl::LoadButtonBitmaps;
