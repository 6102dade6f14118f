/*
 * Fills a picture list in two passes: ShowFolder collects and sorts the image names and puts up
 * placeholders, then a worker thread decodes the files and sends the thumbnails back. A name's
 * position in arrNames is also its list item, its image list slot and the wParam of its thumbnail
 * message. The worker reads arrNames and strFolder without a lock, so StopLoader has to run before
 * either changes.
 */
#include "author/CKwDirListCtrl.h"

#include <process.h>
#include <sys/stat.h>

#include "author/CKwDirTreeCtrl.h"
#include "author/PickerRules.h"
#include "bookview/CatalogText.h"
#include "platform/imagekit/CRasterImage.h"

namespace {
// wParam: the item; lParam: its thumbnail bitmap, which the list takes over.
constexpr UINT WM_KW_THUMBNAIL = WM_APP + 0x31;
constexpr COLORREF kThumbFrame = RGB(192, 192, 192);
}  // namespace

BEGIN_MESSAGE_MAP(CKwDirListCtrl, CListCtrl)
  ON_WM_DESTROY()
  ON_MESSAGE(WM_KW_THUMBNAIL, &CKwDirListCtrl::OnThumbnail)
END_MESSAGE_MAP()

HBITMAP MakeThumbnailBitmap(const CRasterImage* pImage) {
  HDC hScreen = ::GetDC(nullptr);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  BITMAPINFO bmi = {};
  bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
  bmi.bmiHeader.biWidth = kThumbWidth;
  // A negative height makes the bitmap top-down.
  bmi.bmiHeader.biHeight = -kThumbHeight;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  void* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  ::ReleaseDC(nullptr, hScreen);
  if (!hBitmap) {
    ::DeleteDC(hDC);
    return nullptr;
  }
  // The old bitmap is selected back before returning, because a bitmap still held by a DC cannot
  // be used freely by the caller, who has to delete it.
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const RECT rcAll = {0, 0, kThumbWidth, kThumbHeight};
  ::FillRect(hDC, &rcAll, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  if (pImage) pImage->Draw(hDC, ThumbnailRect(pImage->GetWidth(), pImage->GetHeight()));
  HBRUSH hFrame = ::CreateSolidBrush(kThumbFrame);
  ::FrameRect(hDC, &rcAll, hFrame);
  ::DeleteObject(hFrame);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  return hBitmap;
}

CKwDirListCtrl::~CKwDirListCtrl() {
  // The window's WM_DESTROY has stopped the loader; a list that never had a window has none.
  if (hLoaderThread) ::CloseHandle(hLoaderThread);
}

void CKwDirListCtrl::OnDestroy() {
  // The loader sends to this window and reads the list's members, so it must have ended before the
  // base class handles the destruction.
  StopLoader();
  CListCtrl::OnDestroy();
}

void CKwDirListCtrl::InitList() {
  if (!imlThumbs.GetSafeHandle()) imlThumbs.Create(kThumbWidth, kThumbHeight, ILC_COLOR24, 0, 1);
  SetImageList(&imlThumbs, LVSIL_NORMAL);
  if (!pTree || !pTree->GetSafeHwnd()) return;
  const FolderItemData* pRecord = pTree->ItemRecord(pTree->GetSelectedItem());
  if (pRecord) ShowFolder(pRecord->pFolder, pRecord->pidl);
}

void CKwDirListCtrl::StopLoader() {
  if (bLoaderRunning) {
    // The loader looks at this flag between pictures, so the wait can last as long as one decode.
    bStopLoader = 1;
    // Only the messages other threads send are answered while waiting (the loader's thumbnails
    // among them): nothing posted runs here, so nothing can reach StopLoader again.
    while (::MsgWaitForMultipleObjects(1, &hLoaderThread, FALSE, INFINITE, QS_SENDMESSAGE) !=
           WAIT_OBJECT_0) {
      // PeekMessage itself delivers the pending sent message to its handler; msg is not used, and
      // posted messages stay queued.
      MSG msg;
      ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  // The loader clears bLoaderRunning shortly before it returns, so a zero flag does not prove that
  // the thread has ended. It sends nothing after that point, so a plain wait cannot deadlock.
  if (hLoaderThread) {
    ::WaitForSingleObject(hLoaderThread, INFINITE);  // a loader that ended on its own
    ::CloseHandle(hLoaderThread);
    hLoaderThread = nullptr;
  }
}

void CKwDirListCtrl::ShowFolder(IShellFolder* pFolder, LPCITEMIDLIST pidlFolder) {
  StopLoader();
  DeleteAllItems();
  if (!pTree || pTree->IsComputerFolder(pidlFolder) || !pFolder || !m_pMalloc) return;
  arrNames.RemoveAll();
  IEnumIDList* pEnum = nullptr;
  if (pFolder->EnumObjects(m_hWnd, SHCONTF_NONFOLDERS, &pEnum) == S_OK && pEnum) {
    LPITEMIDLIST pidlChild = nullptr;
    while (pEnum->Next(1, &pidlChild, nullptr) == S_OK) {
      LPITEMIDLIST pidlAbsolute = ConcatPidls(pidlFolder, pidlChild);
      wchar_t szPath[MAX_PATH] = {};
      struct _stat info;
      // Items without a file system path, files that cannot be queried and names of no known image
      // type are left out.
      if (pidlAbsolute && ::SHGetPathFromIDListW(pidlAbsolute, szPath) && _wstat(szPath, &info) == 0 &&
          ImageTypeOfFile(szPath) != 0) {
        CString strPath(szPath);
        // For "C:\Pics\A.JPG" the folder becomes "c:\pics\", with its backslash, and the name
        // "a.jpg"; the loader joins the two again.
        strPath.MakeLower();
        const int nSlash = strPath.ReverseFind(L'\\');
        strFolder = strPath.Left(nSlash + 1);
        arrNames.Add(strPath.Mid(nSlash + 1));
      }
      m_pMalloc->Free(pidlAbsolute);
      m_pMalloc->Free(pidlChild);
    }
    pEnum->Release();
  }
  // Sorting has to be finished before items are inserted and the loader starts, since both rely on
  // the positions in arrNames.
  SortStringArray(arrNames, 0, static_cast<int>(arrNames.GetSize()) - 1);
  ShowPlaceholders();
  StartLoader();
}

void CKwDirListCtrl::ShowPlaceholders() {
  imlThumbs.RemoveAll();
  DeleteAllItems();
  const int nNames = static_cast<int>(arrNames.GetSize());
  // This makes the slots without giving them contents; the loop below puts the placeholder into
  // each.
  imlThumbs.SetImageCount(nNames);
  SetRedraw(FALSE);
  HBITMAP hPlaceholder = MakeThumbnailBitmap(nullptr);
  for (int i = 0; i < nNames; ++i) {
    ImageList_Replace(imlThumbs.GetSafeHandle(), i, hPlaceholder, nullptr);
    InsertItem(i, arrNames[i], i);
  }
  ::DeleteObject(hPlaceholder);
  SetRedraw(TRUE);
  Invalidate();
}

void CKwDirListCtrl::StartLoader() {
  // Both flags are set before the thread exists, because the thread clears them at its end and a
  // later write here could undo that.
  bStopLoader = 0;
  bLoaderRunning = 1;
  hLoaderThread = reinterpret_cast<HANDLE>(
      _beginthreadex(nullptr, 0, &ThumbnailThread, this, 0, &nLoaderThreadId));
  // Without a thread nobody would clear the flag, and StopLoader would wait on a null handle.
  if (!hLoaderThread) bLoaderRunning = 0;
}

LRESULT CKwDirListCtrl::OnThumbnail(WPARAM wParam, LPARAM lParam) {
  const int nItem = static_cast<int>(wParam);
  const auto hBitmap = reinterpret_cast<HBITMAP>(lParam);
  // The image list copies the bitmap, so the one received with the message is deleted right after.
  ImageList_Replace(imlThumbs.GetSafeHandle(), nItem, hBitmap, nullptr);
  ::DeleteObject(hBitmap);
  RedrawItems(nItem, nItem);
  return 0;
}

unsigned __stdcall ThumbnailThread(void* pParam) {
  auto* pList = static_cast<CKwDirListCtrl*>(pParam);
  const HWND hList = pList->m_hWnd;
  for (int j = 0; j < pList->arrNames.GetSize() && !pList->bStopLoader; ++j) {
    CString strPath;
    strPath.Format(L"%s%s", pList->strFolder, pList->arrNames[j]);
    const int nType = ImageTypeOfFile(strPath);
    CRasterImage image;
    // A picture that cannot be decoded is passed over and its item keeps the placeholder.
    if (nType == 0 || !image.Load(strPath, nType)) continue;
    // The bitmap passes to OnThumbnail with the message and is deleted there. That handler returns
    // 0 on success too, so the IsWindow test below decides whether the bitmap is still the
    // loader's to delete.
    HBITMAP hBitmap = MakeThumbnailBitmap(&image);
    if (!hBitmap) continue;
    // The list's thread changes the image list; it answers even while it waits in StopLoader.
    if (!::SendMessageW(hList, WM_KW_THUMBNAIL, static_cast<WPARAM>(j), reinterpret_cast<LPARAM>(hBitmap)) &&
        !::IsWindow(hList))
      ::DeleteObject(hBitmap);
  }
  ::InvalidateRect(hList, nullptr, TRUE);
  pList->bStopLoader = 0;
  pList->bLoaderRunning = 0;
  return 0;
}
