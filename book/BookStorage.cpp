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

// What a worker needs and what it found. The user-interface thread owns it; the worker fills in
// its outcome, and the user-interface thread reports that once the worker has ended.
struct BookJob {
  BookDocument snapshot;     // the document as it was when the work started
  CString strTarget;         // the book file or the program being published
  CString strReader;         // publishing: the reader program of the book's type
  CString strReaderCopy;     // publishing: the reader's copy beside the target
  CString strTempBook;       // publishing: the temporary book file
  BookDocument* pDoc;        // the live document: only its busy and modified flags are touched
  bool bSave = true;         // a save, or else a publish
  CString strPreviousPath;   // saving: the book's path before this save
  // Set when the window closes: a publish no longer waits for another program.
  HANDLE hGiveUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  int bEnded = 0;            // the worker has done its work (an int the worker sets)
  bool bGivenUp = false;     // ... and its outcome is no longer told
  bool bFailed = false;
  BookFileFailure failure;   // why it failed
  ULONGLONG nEbookSize = 0;  // publishing: the e-book's size, when that was what failed

  ~BookJob() {
    if (hGiveUp) CloseHandle(hGiveUp);
  }
};

// The worker that runs now or ran last and its job, until its outcome is reported.
// User-interface thread only.
HANDLE g_hWorker = nullptr;
std::unique_ptr<BookJob> g_pJob;

void Fail(BookJob& job, const CString& strFile, DWORD dwError) {
  job.bFailed = true;
  job.failure.strFile = strFile;
  job.failure.dwError = dwError;
}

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
  BookJob* pStarted = pJob.get();
  g_pJob = std::move(pJob);
  if (!StartWorker(pfnWorker, pStarted)) {
    g_pJob.reset();
    SetFlag(doc.bBusy, 0);
    GetBookHost().SetStatusText(L"");
    return 0;
  }
  return 1;
}

// The worker's last step: the document is free again. Unless its changes are safely stored,
// the book is marked modified again. The snapshot goes now (its pictures may hold a private copy
// of a book file); the outcome stays for the user-interface thread to report.
void FinishJob(BookJob* pJob, bool bChangesStored) {
  BookDocument& doc = *pJob->pDoc;
  pJob->snapshot = BookDocument();
  if (!bChangesStored) SetFlag(doc.bModified, 1);
  SetFlag(doc.bBusy, 0);
  BookHost& host = GetBookHost();
  host.SetStatusText(L"");
  SetFlag(pJob->bEnded, 1);
  host.BookJobEnded();
}

// Runs one step of a worker; nothing may leave a thread function.
template <typename Step>
bool RunGuarded(Step step) {
  return AfxCallGuarded(step, [] { return false; });
}

// The job fails naming the file and the calling thread's last error, unless bDone.
bool Check(BookJob& job, bool bDone, const CString& strFile) {
  if (!bDone) Fail(job, strFile, GetLastError());
  return bDone;
}

bool SaveSnapshot(BookJob& job) {
  const CString strNew = NewFileBeside(job.strTarget);
  if (!Check(job, !strNew.IsEmpty(), job.strTarget)) return false;
  const bool bSaved = RunGuarded([&] {
    if (!WriteScrambledBookFile(job.snapshot, strNew, &job.failure)) {
      // The new file beside the target is the author's only as the target.
      if (job.failure.strFile.CompareNoCase(strNew) == 0) job.failure.strFile = job.strTarget;
      job.bFailed = true;
      return false;
    }
    return Check(job, MoveIntoPlace(strNew, job.strTarget) != FALSE, job.strTarget);
  });
  if (!bSaved) {
    if (!job.bFailed) Fail(job, job.strTarget, ERROR_NOT_ENOUGH_MEMORY);  // an exception ended it
    DeleteFileW(strNew);
  }
  return bSaved;
}

// How long a publish waits for another instance to finish with the temporary book file.
constexpr DWORD kTempBookFileWait = 60 * 1000;

// Writes the book straight into the reader's copy as its resource: one pass over its bytes,
// with no temporary book file to write and read back. Left undone (bWritten false, no failure)
// when the copy's layout is left to the platform's update.
bool StoreBookStraight(BookJob& job, const PlannedBookFile& book, bool& bWritten) {
  bWritten = false;
  ProgramResourceWriter writer;
  if (!writer.Load(job.strReaderCopy)) return true;
  bWritten = true;
  bool bNamed = false;  // the failure named a file the book is written from
  const auto write = [&](CFile& file) -> BOOL {
    try {
      return book.Write(file);
    } catch (CFileException* e) {
      job.failure = BookFileFailureOf(*e, job.strTarget);
      if (job.failure.strFile.CompareNoCase(job.strReaderCopy) == 0)
        job.failure.strFile = job.strTarget;
      bNamed = true;
      throw;
    }
  };
  SetLastError(ERROR_SUCCESS);
  if (writer.Save(job.strReaderCopy, kRcDataType, IDR_BOOKDATA, kBookResourceLanguage,
                  static_cast<DWORD>(book.nSize), write))
    return true;
  if (bNamed) {
    job.bFailed = true;
  } else {
    Fail(job, job.strTarget, GetLastError() ? GetLastError() : ERROR_GEN_FAILURE);
  }
  return false;
}

// Stores the temporary book file, whole, in the reader's copy.
bool StoreBookResource(BookJob& job) {
  CKwStdioFile file;
  CFileException error;
  if (!file.Open(job.strTempBook, CFile::modeRead | CFile::shareDenyNone, &error)) {
    Fail(job, job.strTempBook, BookFileFailureOf(error, job.strTempBook).dwError);
    return false;
  }
  const ULONGLONG nLength = file.GetLength();
  file.Close();
  if (nLength > 0xFFFFFFFFull) {
    Fail(job, job.strTarget, ERROR_FILE_TOO_LARGE);
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  const int nResult =
      PutBookResource(static_cast<DWORD>(nLength), job.strReaderCopy, IDR_BOOKDATA, job.strTempBook);
  if (nResult == 0) return true;
  Fail(job, nResult == -1 ? job.strTempBook : job.strTarget,
       GetLastError() ? GetLastError() : ERROR_GEN_FAILURE);
  return false;
}

// The book written to the temporary book file, then stored from it: the way for a program the
// book cannot be written into straight. Another instance may hold that file for as long as it
// likes: the wait for it is bounded, and given up when the window closes.
bool StoreBookThroughTempFile(BookJob& job) {
  TempBookFileLock lock(job.hGiveUp, kTempBookFileWait);
  if (!lock.IsHeld()) {
    Fail(job, job.strTempBook, ERROR_SHARING_VIOLATION);
    return false;
  }
  const bool bStored = RunGuarded([&] {
    if (!WriteScrambledBookFile(job.snapshot, job.strTempBook, &job.failure)) {
      job.bFailed = true;
      return false;
    }
    return StoreBookResource(job);
  });
  // What is left of the temporary file is overwritten by the next publish of any instance.
  DeleteFileW(job.strTempBook);
  return bStored;
}

// An e-book's size: the reader program, the book resource on its own 4 KB boundary, and the
// resource section's own bytes, for which a page is ample.
ULONGLONG EbookSize(const CString& strReaderCopy, ULONGLONG nBookSize) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  ULONGLONG nReader = 0;
  if (GetFileAttributesExW(strReaderCopy, GetFileExInfoStandard, &info))
    nReader = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  return nReader + nBookSize + 2 * 4096;
}

bool PublishSnapshot(BookJob& job) {
  const bool bStored = RunGuarded([&] {
    const PlannedBookFile book = PlanScrambledBookFile(job.snapshot);
    // A book beyond the format's 32-bit sizes is planned as none: at least 4 GB.
    job.nEbookSize = EbookSize(job.strReaderCopy, book.nSize ? book.nSize : 0x100000000ull);
    if (book.nSize == 0 || job.nEbookSize > kLargestEbookSize) {
      Fail(job, job.strTarget, ERROR_FILE_TOO_LARGE);
      return false;
    }
    job.nEbookSize = 0;
    bool bWritten = false;
    if (!StoreBookStraight(job, book, bWritten)) return false;
    return bWritten || StoreBookThroughTempFile(job);
  });
  const bool bPublished =
      bStored && Check(job, MoveIntoPlace(job.strReaderCopy, job.strTarget) != FALSE, job.strTarget);
  if (!bPublished) {
    if (!job.bFailed) Fail(job, job.strTarget, ERROR_NOT_ENOUGH_MEMORY);  // an exception ended it
    DeleteFileW(job.strReaderCopy);
  }
  return bPublished;
}

// "\Pagora\" in the common application data folder, where the temporary book file of
// publishing lies.
CString PublishTempFolder() {
  wchar_t szFolder[261] = {};
  SHGetSpecialFolderPathW(nullptr, szFolder, CSIDL_COMMON_APPDATA, FALSE);
  return CString(szFolder) + L"\\Pagora\\";
}

// The system's words for an error, in the user's language; our own where it has none.
CString ErrorText(DWORD dwError) {
  LPWSTR pszText = nullptr;
  const DWORD nLength = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, dwError, 0, reinterpret_cast<LPWSTR>(&pszText), 0, nullptr);
  CString strText;
  if (nLength && pszText) strText = CString(pszText, static_cast<int>(nLength));
  if (pszText) LocalFree(pszText);
  strText.TrimRight();
  if (strText.IsEmpty()) strText.Format(L"错误代码 %lu。", static_cast<unsigned long>(dwError));
  return strText;
}

// Why a file failed: the file named when it is not the one the author chose, then the system's
// words.
CString FailureText(const CString& strTarget, const BookFileFailure& failure) {
  CString strWhy;
  if (!failure.strFile.IsEmpty() && failure.strFile.CompareNoCase(strTarget) != 0)
    strWhy = failure.strFile + L"\n";
  return strWhy + ErrorText(failure.dwError);
}

CString Megabytes(ULONGLONG nBytes) {
  CString strSize;
  strSize.Format(L"%llu MB", static_cast<unsigned long long>((nBytes + (1 << 20) - 1) >> 20));
  return strSize;
}

// "无法保存文件" the file, why, and that the previous file is as it was.
void ReportUnsaved(const CString& strTarget, const BookFileFailure& failure) {
  GetBookHost().ShowMessage(L"无法保存文件\n" + strTarget + L"\n" +
                            FailureText(strTarget, failure) + L"\n原有的文件没有改变，书籍仍未保存。");
}

void ReportUnpublished(const CString& strTarget, const BookFileFailure& failure) {
  GetBookHost().ShowMessage(L"无法生成电子书\n" + strTarget + L"\n" +
                            FailureText(strTarget, failure) + L"\n没有生成电子书。");
}

// An e-book larger than its reader can start: how large it would be and what the limit is.
void ReportEbookTooLarge(const CString& strTarget, ULONGLONG nEbookSize) {
  GetBookHost().ShowMessage(L"无法生成电子书\n" + strTarget + L"\n电子书将有 " +
                            Megabytes(nEbookSize) + L"，超过了阅读程序能够启动的最大大小 " +
                            Megabytes(kLargestEbookSize) + L"。\n没有生成电子书。");
}

// Tells the author how an ended job failed, and gives a failed save's book its previous path
// back. True when it did not fail.
bool ReportJob(const BookJob& job) {
  if (!job.bFailed) return true;
  BookDocument& doc = *job.pDoc;
  if (job.bSave && doc.strPath == job.strTarget) doc.strPath = job.strPreviousPath;
  if (job.bGivenUp && !job.bSave) return false;  // the window closed while it waited
  if (job.bSave)
    ReportUnsaved(job.strTarget, job.failure);
  else if (job.nEbookSize > 0)
    ReportEbookTooLarge(job.strTarget, job.nEbookSize);
  else
    ReportUnpublished(job.strTarget, job.failure);
  return false;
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

// The start of a save or publish, whose memory running short ends it as not started (0).
template <typename Start>
int StartedUnlessMemoryRunsShort(Start start) {
  try {
    return start();
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Starts the publish worker on a snapshot of the document, whose reader's copy is made; false
// when no worker started.
bool StartPublishWorker(BookDocument& doc, const CString& strTarget, const CString& strReader,
                        const CString& strReaderCopy) {
  // Normally there already; when it cannot be made, the temporary book file's failure tells.
  CreateDirectoryW(PublishTempFolder(), nullptr);
  const CString strTempBook = PublishTempBookPath();
  std::unique_ptr<BookJob> pJob(
      new BookJob{doc, strTarget, strReader, strReaderCopy, strTempBook, &doc});
  pJob->bSave = false;
  doc.strTargetPath = strTarget;
  doc.strTempPath = strTempBook;
  GetBookHost().SetStatusText(kSavingText);  // before the busy flag: it may run short of memory
  SetFlag(doc.bBusy, 1);
  return RunJob(PublishBookThread, std::move(pJob)) != 0;
}

// SaveBook as the header says; memory running short escapes from before anything changed.
int StartSave(BookDocument& doc, int bSaveAs) {
  CString strPath = doc.strPath;
  if (strPath.IsEmpty() || bSaveAs) {
    if (!BookPathDialog::Current().AskSavePath(kSaveRequest, strPath)) return 0;
  }
  if (GetFlag(doc.bBusy)) return 0;
  if (!WaitForBookSave()) return 0;  // the last job ended; a failed save is told first
  if (!MayStoreText(doc)) return 0;

  std::unique_ptr<BookJob> pJob(new BookJob{doc, strPath, CString(), CString(), CString(), &doc});
  pJob->strPreviousPath = doc.strPath;
  CString strPreviousPath = doc.strPath;  // taken while a failed allocation still changes nothing
  GetBookHost().SetStatusText(kSavingText);
  doc.strPath = std::move(strPath);
  SetFlag(doc.bBusy, 1);
  // Cleared before the worker runs: one that fails at once marks the book modified again, and
  // that mark must stand.
  const int bWasModified = GetFlag(doc.bModified);
  SetFlag(doc.bModified, 0);
  if (!RunJob(SaveBookThread, std::move(pJob))) {
    SetFlag(doc.bModified, bWasModified);
    doc.strPath = std::move(strPreviousPath);  // nothing was saved under the new name
    return 0;
  }
  return 1;
}

// PublishBook as the header says; memory running short escapes, leaving no reader's copy.
int StartPublish(BookDocument& doc) {
  CString strTarget;
  if (!BookPathDialog::Current().AskSavePath(kPublishRequest, strTarget)) return 0;
  if (GetFlag(doc.bBusy)) return 0;
  if (!WaitForBookSave()) return 0;
  if (!MayStoreText(doc)) return 0;

  const CString strReader =
      GetBookHost().GetExeDir() +
      (doc.nBookType == BookType::MusicBox ? L"PagoraReader.exe" : L"PagoraViewer.exe");
  const CString strReaderCopy = NewFileBeside(strTarget);
  if (strReaderCopy.IsEmpty()) {
    ReportUnpublished(strTarget, BookFileFailure{strTarget, GetLastError()});
    return 0;
  }
  if (!CopyFileW(strReader, strReaderCopy, FALSE)) {
    ReportUnpublished(strTarget, BookFileFailure{strReader, GetLastError()});
    DeleteFileW(strReaderCopy);
    return 0;
  }
  bool bStarted = false;
  try {
    bStarted = StartPublishWorker(doc, strTarget, strReader, strReaderCopy);
  } catch (const std::bad_alloc&) {
    DeleteFileW(strReaderCopy);  // no worker has it
    throw;
  }
  if (!bStarted) DeleteFileW(strReaderCopy);
  return bStarted ? 1 : 0;
}

}  // namespace

int SaveBook(BookDocument& doc, int bSaveAs) {
  return StartedUnlessMemoryRunsShort([&] { return StartSave(doc, bSaveAs); });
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
  return StartedUnlessMemoryRunsShort([&] { return StartPublish(doc); });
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

bool WaitForBookSave() {
  if (!g_hWorker) return true;
  AfxWaitForThread(g_hWorker);
  CloseHandle(g_hWorker);
  g_hWorker = nullptr;
  const std::unique_ptr<BookJob> pJob = std::move(g_pJob);
  return !pJob || ReportJob(*pJob);
}

void TellEndedBookJob() {
  if (g_pJob && GetFlag(g_pJob->bEnded)) WaitForBookSave();
}

void GiveUpBookWaits() {
  if (g_pJob) {
    g_pJob->bGivenUp = true;
    SetEvent(g_pJob->hGiveUp);
  }
}
