#include "book/BookStorage.h"

#include "book/BookFile.h"
#include "book/BookFileCopy.h"
#include "book/BookHost.h"
#include "book/BookPathDialog.h"
#include "book/BookText.h"
#include "book/CKwStdioFile.h"
#include "book/ProgramResourceWriter.h"
#include "book/TempBookFileLock.h"
#include "platform/framework/AfxCallGuarded.h"

#include <shlobj.h>

#include <memory>
#include <new>

namespace {

constexpr WORD kRcDataType = 10;  // RT_RCDATA as a number

const BookPathRequest kSaveRequest = {L"efx", L"Pagora\u4E66\u7C4D\u6587\u4EF6(*.efx)|*.efx||",
                                      L"\u4FDD\u5B58Pagora\u4E66\u7C4D\u6587\u4EF6",
                                      OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT};
const BookPathRequest kPublishRequest = {
    L"exe", L"Pagora\u7535\u5B50\u4E66\u7C4D\u6587\u4EF6(*.exe)|*.exe||",
    L"\u4FDD\u5B58Pagora\u7535\u5B50\u4E66\u7C4D\u6587\u4EF6", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT};

const wchar_t kSavingText[] = L"\u6B63\u5728\u4FDD\u5B58\u4E2D...";   // "正在保存中..."
const wchar_t kLoadingText[] = L"\u6B63\u5728\u88C5\u8F7D\u4E2D...";  // "正在装载中..."
// A book whose bytes cannot be held; pictures the book could not take in, named.
const wchar_t kBookTooLargeText[] = L"书籍过大，无法打开";

// How many of the characters a save would replace the warning names.
constexpr size_t kNamedLostCharacters = 8;

// One character as the warning names it: as itself, or by its code when it would not show.
CString NameOfCharacter(const CString& strChar) {
  const wchar_t ch = strChar[0];
  if (strChar.GetLength() == 1 && (ch <= L' ' || ch == 0x7F || (ch >= 0x80 && ch <= 0xA0))) {
    CString strCode;
    strCode.Format(L"U+%04X", static_cast<unsigned>(ch));
    return strCode;
  }
  return strChar;
}

// "书籍文件无法保存以下字符，保存后它们将变为“?”：" the characters "共 N 个。是否继续?"
CString LostCharactersMessage(const LostCharacters& lost) {
  CString strNames;
  for (size_t i = 0; i < lost.arrDistinct.size() && i < kNamedLostCharacters; ++i) {
    if (i > 0) strNames += L" ";
    strNames += NameOfCharacter(lost.arrDistinct[i]);
  }
  if (lost.arrDistinct.size() > kNamedLostCharacters) strNames += L" \u2026";
  CString strMessage;
  strMessage.Format(
      L"\u4E66\u7C4D\u6587\u4EF6\u65E0\u6CD5\u4FDD\u5B58\u4EE5\u4E0B\u5B57\u7B26\uFF0C"
      L"\u4FDD\u5B58\u540E\u5B83\u4EEC\u5C06\u53D8\u4E3A\u201C?\u201D\uFF1A\n%s\n"
      L"\u5171 %d \u4E2A\u3002\u662F\u5426\u7EE7\u7EED?",
      static_cast<LPCWSTR>(strNames), static_cast<int>(lost.nCount));
  return strMessage;
}

// Before a save or publish: a book whose text holds characters the file cannot store goes on
// only when the user says so, told which they are.
bool MayStoreText(const BookDocument& doc) {
  const LostCharacters lost = FindLostCharacters(WriteBookText(doc));
  return lost.nCount == 0 ||
         BookPathDialog::Current().ConfirmGoOn(LostCharactersMessage(lost));
}

// What a worker needs; it owns the job and deletes it when it ends.
struct BookJob {
  BookDocument snapshot;     // the document as it was when the work started
  CString strTarget;         // the book file or the program being published
  CString strReader;         // publishing: the reader program of the book's type
  CString strReaderCopy;     // publishing: the reader's copy beside the target
  CString strTempBook;       // publishing: the temporary book file
  BookDocument* pDoc;        // the live document: only its busy and modified flags are touched
};

// The worker that runs now or ran last. User-interface thread only.
HANDLE g_hWorker = nullptr;

// The flags are plain ints of the document that the worker changes while the user-interface
// thread may read them.
void SetFlag(int& flag, int value) { __atomic_store_n(&flag, value, __ATOMIC_SEQ_CST); }
int GetFlag(const int& flag) { return __atomic_load_n(&flag, __ATOMIC_SEQ_CST); }

CString FolderOf(const CString& strPath) {
  const int nSlash = strPath.ReverseFind(L'\\');
  return nSlash < 0 ? CString(L".") : strPath.Left(nSlash + 1);
}

// A new empty file in the folder of `strPath`, so that moving it into place later is a rename
// on one volume. "" when the folder does not take one.
CString NewFileBeside(const CString& strPath) { return MakeTempFileIn(FolderOf(strPath), L"pgr"); }

BOOL MoveIntoPlace(const CString& strSource, const CString& strTarget) {
  return MoveFileExW(strSource, strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Starts the worker suspended so that its handle can be kept (its thread object deletes
// itself when it ends) before it runs.
BOOL StartWorker(AFX_THREADPROC pfnWorker, BookJob* pJob) {
  CWinThread* pThread = nullptr;
  try {
    pThread = AfxBeginThread(pfnWorker, pJob, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  if (!pThread) return FALSE;
  HANDLE hWorker = nullptr;
  DuplicateHandle(GetCurrentProcess(), pThread->m_hThread, GetCurrentProcess(), &hWorker,
                  SYNCHRONIZE, FALSE, 0);
  if (g_hWorker) CloseHandle(g_hWorker);
  g_hWorker = hWorker;
  pThread->ResumeThread();
  return TRUE;
}

// Starts a worker on a job for the document, which the caller has marked busy; on failure the
// busy flag and the status text are taken back.
int RunJob(AFX_THREADPROC pfnWorker, std::unique_ptr<BookJob> pJob) {
  BookDocument& doc = *pJob->pDoc;
  if (!StartWorker(pfnWorker, pJob.get())) {
    SetFlag(doc.bBusy, 0);
    GetBookHost().SetStatusText(L"");
    return 0;
  }
  pJob.release();  // the worker owns it now
  return 1;
}

// The worker's last step: the document is free again. Unless its changes are safely stored,
// the book is marked modified again.
void FinishJob(BookJob* pJob, bool bChangesStored) {
  BookDocument& doc = *pJob->pDoc;
  delete pJob;
  if (!bChangesStored) SetFlag(doc.bModified, 1);
  SetFlag(doc.bBusy, 0);
  GetBookHost().SetStatusText(L"");
}

// Runs one step of a worker; nothing may leave a thread function.
template <typename Step>
bool RunGuarded(Step step) {
  return AfxCallGuarded(step, [] { return false; });
}

bool SaveSnapshot(const BookJob& job) {
  const CString strNew = NewFileBeside(job.strTarget);
  if (strNew.IsEmpty()) return false;
  const bool bSaved = RunGuarded([&] {
    return WriteScrambledBookFile(job.snapshot, strNew) && MoveIntoPlace(strNew, job.strTarget);
  });
  if (!bSaved) DeleteFileW(strNew);
  return bSaved;
}

// Writes the book straight into the reader's copy as its resource: one pass over its bytes,
// with no temporary book file to write and read back. False when the copy's layout is left to
// the platform's update or the book came out otherwise than planned; the copy is then the
// reader program again.
bool StoreBookStraight(const BookJob& job) {
  ProgramResourceWriter writer;
  if (!writer.Load(job.strReaderCopy)) return false;
  const PlannedBookFile book = PlanScrambledBookFile(job.snapshot);
  if (book.nSize == 0 || book.nSize > 0xFFFFFFFFull) return false;
  if (writer.Save(job.strReaderCopy, kRcDataType, IDR_BOOKDATA, kBookResourceLanguage,
                  static_cast<DWORD>(book.nSize), book.Write))
    return true;
  CopyFileW(job.strReader, job.strReaderCopy, FALSE);
  return false;
}

// Stores the temporary book file, whole, in the reader's copy.
bool StoreBookResource(const BookJob& job) {
  CKwStdioFile file;
  if (!file.Open(job.strTempBook, CFile::modeRead | CFile::shareDenyNone)) return false;
  const ULONGLONG nLength = file.GetLength();
  file.Close();
  return nLength <= 0xFFFFFFFFull &&
         PutBookResource(static_cast<DWORD>(nLength), job.strReaderCopy, IDR_BOOKDATA,
                         job.strTempBook) == 0;
}

// The book written to the temporary book file, then stored from it: the way for a program the
// book cannot be written into straight, and for a book that changed while it was written.
bool StoreBookThroughTempFile(const BookJob& job) {
  TempBookFileLock lock;
  const bool bStored = RunGuarded([&] {
    return WriteScrambledBookFile(job.snapshot, job.strTempBook) && StoreBookResource(job);
  });
  DeleteFileW(job.strTempBook);
  return bStored;
}

bool PublishSnapshot(const BookJob& job) {
  const bool bStored =
      RunGuarded([&] { return StoreBookStraight(job); }) || StoreBookThroughTempFile(job);
  const bool bPublished = bStored && MoveIntoPlace(job.strReaderCopy, job.strTarget);
  if (!bPublished) DeleteFileW(job.strReaderCopy);
  return bPublished;
}

// "\Pagora\" in the common application data folder, where the temporary book file of
// publishing lies.
CString PublishTempFolder() {
  wchar_t szFolder[261] = {};
  SHGetSpecialFolderPathW(nullptr, szFolder, CSIDL_COMMON_APPDATA, FALSE);
  return CString(szFolder) + L"\\Pagora\\";
}

// The platform's resource update: BeginUpdateResourceW, UpdateResourceW with the data read into
// memory (only the bytes read are used; the buffer is not cleared first), EndUpdateResourceW.
int UpdateResourceWithPlatform(CFile& file, DWORD cbData, LPCWSTR pszTarget, int nId) {
  std::unique_ptr<BYTE[]> buffer;
  DWORD cbRead = 0;
  try {
    buffer.reset(new BYTE[static_cast<size_t>(cbData) + 1]);
    cbRead = file.Read(buffer.get(), cbData);
  } catch (CException* e) {
    e->Delete();
    return -1;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  HANDLE hUpdate = BeginUpdateResourceW(pszTarget, FALSE);
  if (!hUpdate) return -3;
  if (!UpdateResourceW(hUpdate, RT_RCDATA, MAKEINTRESOURCEW(nId), kBookResourceLanguage,
                       buffer.get(), cbRead)) {
    EndUpdateResourceW(hUpdate, TRUE);  // discards the update and frees its handle
    return -6;
  }
  return EndUpdateResourceW(hUpdate, FALSE) ? 0 : -7;
}

// SaveBook as the header says; memory running short escapes from before anything changed.
int StartSave(BookDocument& doc, int bSaveAs) {
  CString strPath = doc.strPath;
  if (strPath.IsEmpty() || bSaveAs) {
    if (!BookPathDialog::Current().AskSavePath(kSaveRequest, strPath)) return 0;
  }
  if (GetFlag(doc.bBusy)) return 0;
  if (!MayStoreText(doc)) return 0;

  std::unique_ptr<BookJob> pJob(new BookJob{doc, strPath, CString(), CString(), CString(), &doc});
  GetBookHost().SetStatusText(kSavingText);
  doc.strPath = std::move(strPath);
  SetFlag(doc.bBusy, 1);
  // Cleared before the worker runs: one that fails at once marks the book modified again, and
  // that mark must stand.
  const int bWasModified = GetFlag(doc.bModified);
  SetFlag(doc.bModified, 0);
  if (!RunJob(SaveBookThread, std::move(pJob))) {
    SetFlag(doc.bModified, bWasModified);
    return 0;
  }
  return 1;
}

}  // namespace

int SaveBook(BookDocument& doc, int bSaveAs) {
  try {
    return StartSave(doc, bSaveAs);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

UINT SaveBookThread(LPVOID pParam) {
  BookJob* pJob = static_cast<BookJob*>(pParam);
  FinishJob(pJob, RunGuarded([&] { return SaveSnapshot(*pJob); }));
  return 0;
}

int LoadBook(BookDocument& doc, const CString& strPath, int* pnRead) {
  WaitForBookSave();
  if (pnRead) *pnRead = 0;
  if (GetFlag(doc.bBusy)) return 0;
  SetFlag(doc.bBusy, 1);
  BookHost& host = GetBookHost();
  host.SetStatusText(kLoadingText);
  std::vector<UnreadPicture> unread;
  const int nRead = ReadBookFile(doc, strPath, &unread);
  if (pnRead) *pnRead = nRead;
  SetFlag(doc.bBusy, 0);
  // The caller names a refused file and says why; the status keeps the reason of a book too large.
  host.SetStatusText(nRead == kBookPicturesTooLarge ? kBookTooLargeText : L"");
  if (nRead != 1) return 0;
  host.RefreshViews();
  if (!unread.empty()) host.ShowMessage(UnreadPicturesMessage(unread));
  return 1;
}

int PublishBook(BookDocument& doc) {
  CString strTarget;
  if (!BookPathDialog::Current().AskSavePath(kPublishRequest, strTarget)) return 0;
  if (GetFlag(doc.bBusy)) return 0;
  if (!MayStoreText(doc)) return 0;

  const CString strReader =
      GetBookHost().GetExeDir() +
      (doc.nBookType == BookType::MusicBox ? L"PagoraReader.exe" : L"PagoraViewer.exe");
  const CString strReaderCopy = NewFileBeside(strTarget);
  if (strReaderCopy.IsEmpty()) return 0;
  if (!CopyFileW(strReader, strReaderCopy, FALSE)) {
    DeleteFileW(strReaderCopy);
    return 0;
  }
  CreateDirectoryW(PublishTempFolder(), nullptr);
  const CString strTempBook = PublishTempBookPath();

  std::unique_ptr<BookJob> pJob(
      new BookJob{doc, strTarget, strReader, strReaderCopy, strTempBook, &doc});
  doc.strTargetPath = strTarget;
  doc.strTempPath = strTempBook;
  SetFlag(doc.bBusy, 1);
  GetBookHost().SetStatusText(kSavingText);
  if (RunJob(PublishBookThread, std::move(pJob))) return 1;
  DeleteFileW(strReaderCopy);
  return 0;
}

UINT PublishBookThread(LPVOID pParam) {
  BookJob* pJob = static_cast<BookJob*>(pParam);
  PublishSnapshot(*pJob);
  // A failed publish loses no edit: the modified flag is the saving's business.
  FinishJob(pJob, true);
  return 0;
}

int PutBookResource(DWORD dwSize, LPCWSTR pszTarget, int nId, LPCWSTR pszDataPath) {
  CKwStdioFile file;
  if (!file.Open(pszDataPath, CFile::modeRead | CFile::shareDenyNone)) return -1;
  DWORD cbData = 0;
  try {
    // No more than the file holds is read, whatever size the caller gives.
    const ULONGLONG nLength = file.GetLength();
    cbData = nLength < dwSize ? static_cast<DWORD>(nLength) : dwSize;
    file.SeekToBegin();
  } catch (CException* e) {
    e->Delete();
    return -1;
  }
  // Written anew with the resource in it, the program takes the book's bytes straight from the
  // file; the platform's update, which holds them in memory and under Wine takes many times as
  // long, serves the programs whose layout does not allow that.
  ProgramResourceWriter writer;
  if (writer.Load(pszTarget)) {
    return writer.Save(pszTarget, kRcDataType, static_cast<WORD>(nId), kBookResourceLanguage,
                       file, cbData)
               ? 0
               : -7;
  }
  return UpdateResourceWithPlatform(file, cbData, pszTarget, nId);
}

CString PublishTempBookPath() { return PublishTempFolder() + L"PagoraTemp.efx"; }

void WaitForBookSave() {
  if (g_hWorker) AfxWaitForThread(g_hWorker);
}
