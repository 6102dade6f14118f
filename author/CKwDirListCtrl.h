// The image picker's file list: the picture files of one folder as 120 × 90 thumbnails, their
// names in lower case and sorted. A loader thread decodes the pictures one after the other and
// hands each finished thumbnail to the list's own thread, which alone changes the list and its
// image list; the loader is stopped and waited for before the folder changes and before the
// list goes.
#pragma once
#include <atomic>

#include "author/CShellPidl.h"
#include "platform/framework/FrameworkWindows.h"

class CKwDirTreeCtrl;

class CKwDirListCtrl : public CListCtrl, public CShellPidl {
 public:
  ~CKwDirListCtrl() override;

  void InitList();
  // Shows the picture files of the folder (nothing for the computer folder) with placeholders
  // at once, then starts the loader on them.
  void ShowFolder(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder);
  // Asks a running loader to stop and waits for its end, answering the messages it sends.
  void StopLoader();

  CString strFolder;
  CStringArray arrNames;
  std::atomic<BYTE> bLoaderRunning{0};
  std::atomic<BYTE> bStopLoader{0};
  unsigned int nLoaderThreadId = 0;
  HANDLE hLoaderThread = nullptr;
  CImageList imlThumbs;
  CKwDirTreeCtrl* pTree = nullptr;

 protected:
  afx_msg void OnDestroy();
  afx_msg LRESULT OnThumbnail(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  friend unsigned __stdcall ThumbnailThread(void* pParam);
  void ShowPlaceholders();
  void StartLoader();
};

// The loader: decodes every listed picture into a thumbnail and sends it to the list.
unsigned __stdcall ThumbnailThread(void* pParam);
// A new white 120 × 90 bitmap framed in 0xC0C0C0 with the picture drawn into its thumbnail
// rectangle; without a picture, the placeholder.
HBITMAP MakeThumbnailBitmap(const class CRasterImage* pImage);
