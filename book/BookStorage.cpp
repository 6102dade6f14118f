#include "book/BookStorage.h"

#include "book/BookFile.h"
#include "book/BookFileCopy.h"
#include "book/BookHost.h"
#include "book/BookJobRunner.h"
#include "book/BookPathDialog.h"
#include "book/BookText.h"
#include "book/CKwStdioFile.h"
#include "book/ProgramResourceWriter.h"
#include "book/TempBookFileLock.h"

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

// A new empty file in the target's folder, the job's to write and then rename into the target's
// place (one volume). False, naming the folder, when the folder takes none.
bool MakeScratch(BookJob& job) {
  job.strScratch = MakeTempFileIn(job.TargetFolder(), L"pgr");
  if (!job.strScratch.IsEmpty()) return true;
  job.Fail(BookJobFile::TargetFolder, GetLastError());
  return false;
}

bool SaveSnapshot(BookJob& job) {
  if (!MakeScratch(job)) return false;
  BookFileFailure failure;
  if (WriteScrambledBookFile(*job.pSnapshot, job.strScratch, &failure)) return true;
  job.Fail(std::move(failure));
  return false;
}

// Writes the book straight into the reader's copy as its resource: one pass over its bytes,
// with no temporary book file to write and read back. Left undone (bWritten false, no failure)
// when the copy's layout is left to the platform's update.
bool StoreBookStraight(BookJob& job, const PlannedBookFile& book, bool& bWritten) {
  bWritten = false;
  ProgramResourceWriter writer;
  if (!writer.Load(job.strScratch)) return true;
  bWritten = true;
  const auto write = [&](CFile& file) -> BOOL {
    try {
      return book.Write(file);
    } catch (CFileException* e) {
      // The failure names the file the book is written from, or the reader's copy.
      job.Fail(BookFileFailureOf(*e, job.strTarget));
      throw;
    }
  };
  SetLastError(ERROR_SUCCESS);
  if (writer.Save(job.strScratch, kRcDataType, IDR_BOOKDATA, kBookResourceLanguage,
                  static_cast<DWORD>(book.nSize), write))
    return true;
  job.Fail(BookJobFile::Target, GetLastError());
  return false;
}

// Stores the temporary book file, whole, in the reader's copy.
bool StoreBookResource(BookJob& job) {
  CKwStdioFile file;
  CFileException error;
  if (!file.Open(job.strTempBook, CFile::modeRead | CFile::shareDenyNone, &error)) {
    job.Fail(BookJobFile::TempBook, BookFileFailureOf(error, job.strTempBook).dwError);
    return false;
  }
  const ULONGLONG nLength = file.GetLength();
  file.Close();
  if (nLength > 0xFFFFFFFFull) {
    job.Fail(BookJobFile::Target, ERROR_FILE_TOO_LARGE);
    return false;
  }
  SetLastError(ERROR_SUCCESS);
  const int nResult =
      PutBookResource(static_cast<DWORD>(nLength), job.strScratch, IDR_BOOKDATA, job.strTempBook);
  if (nResult == 0) return true;
  job.Fail(nResult == -1 ? BookJobFile::TempBook : BookJobFile::Target, GetLastError());
  return false;
}

// The temporary book file written and stored, once this instance holds it.
bool StoreThroughHeldTempFile(BookJob& job) {
  BookFileFailure failure;
  if (WriteScrambledBookFile(*job.pSnapshot, job.strTempBook, &failure))
    return StoreBookResource(job);
  if (failure.strFile.CompareNoCase(job.strTempBook) == 0) {
    job.Fail(BookJobFile::TempBook, failure.dwError);
  } else {
    job.Fail(std::move(failure));
  }
  return false;
}

// The book written to the temporary book file, then stored from it: the way for a program the
// book cannot be written into straight. Another instance may hold that file for as long as it
// likes: the wait for it is bounded, and given up when the window closes.
bool StoreBookThroughTempFile(BookJob& job) {
  TempBookFileLock lock(job.hGiveUp, GetBookHost().GetTempBookFileWait());
  if (!lock.IsHeld()) {
    if (WaitForSingleObject(job.hGiveUp, 0) == WAIT_OBJECT_0) {
      job.GiveUp();
    } else {
      job.Fail(BookJobFile::TempBook, ERROR_SHARING_VIOLATION);
    }
    return false;
  }
  // What is left of the temporary file is overwritten by the next publish of any instance.
  bool bStored = false;
  try {
    bStored = StoreThroughHeldTempFile(job);
  } catch (...) {
    DeleteFileW(job.strTempBook);
    throw;
  }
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
  const PlannedBookFile book = PlanScrambledBookFile(*job.pSnapshot);
  // A book beyond the format's 32-bit sizes is planned as none: at least 4 GB.
  const ULONGLONG nEbookSize = EbookSize(job.strScratch, book.nSize ? book.nSize : 0x100000000ull);
  if (book.nSize == 0 || nEbookSize > kLargestEbookSize) {
    job.FailTooLarge(nEbookSize);
    return false;
  }
  bool bWritten = false;
  if (!StoreBookStraight(job, book, bWritten)) return false;
  return bWritten || StoreBookThroughTempFile(job);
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

// SaveBook's questions and what its worker takes; false when cancelled or failed.
bool PrepareSave(BookJob& job, int bSaveAs) {
  BookDocument& doc = job.doc;
  job.strTarget = doc.strPath;
  if (job.strTarget.IsEmpty() || bSaveAs) {
    if (!BookPathDialog::Current().AskSavePath(kSaveRequest, job.strTarget)) return false;
  }
  // A save asked for while the dialog was open.
  if (GetJobFlag(doc.bBusy)) {
    job.Refuse();
    return false;
  }
  if (!MayStoreText(doc)) return false;
  job.strSwappedPath = job.strTarget;
  job.bTargetExisted = GetFileAttributesW(job.strTarget) != INVALID_FILE_ATTRIBUTES;
  job.pSnapshot.reset(new BookDocument(doc));
  return true;
}

// PublishBook's questions and what its worker takes: the reader's copy beside the target among
// them. False when cancelled or failed.
bool PreparePublish(BookJob& job) {
  BookDocument& doc = job.doc;
  if (!BookPathDialog::Current().AskSavePath(kPublishRequest, job.strTarget)) return false;
  if (GetJobFlag(doc.bBusy)) {
    job.Refuse();
    return false;
  }
  if (!MayStoreText(doc)) return false;
  job.strReader = GetBookHost().GetExeDir() + (doc.nBookType == BookType::MusicBox
                                                   ? L"PagoraReader.exe"
                                                   : L"PagoraViewer.exe");
  if (!MakeScratch(job)) return false;
  if (!CopyFileW(job.strReader, job.strScratch, FALSE)) {
    job.Fail(BookJobFile::Reader, GetLastError());
    return false;
  }
  // Normally there already; when it cannot be made, the temporary book file's failure tells.
  CreateDirectoryW(PublishTempFolder(), nullptr);
  job.strTempBook = PublishTempBookPath();
  job.pSnapshot.reset(new BookDocument(doc));
  doc.strTargetPath = job.strTarget;
  doc.strTempPath = job.strTempBook;
  return true;
}

// A job of the kind on the document, prepared and started; told unless done or cancelled.
template <class Prepare>
int StartJob(BookJobKind kind, BookDocument& doc, AFX_THREADPROC pfnWorker, Prepare prepare) {
  std::unique_ptr<BookJob> pJob = MakeBookJob(kind, doc);
  if (!pJob) return 0;
  bool bPrepared = false;
  try {
    bPrepared = prepare(*pJob);
  } catch (...) {
    pJob->FailOnException();
  }
  return LaunchBookJob(std::move(pJob), pfnWorker, bPrepared);
}

}  // namespace

int SaveBook(BookDocument& doc, int bSaveAs) {
  return StartJob(BookJobKind::Save, doc, SaveBookThread,
                  [bSaveAs](BookJob& job) { return PrepareSave(job, bSaveAs); });
}

UINT SaveBookThread(LPVOID pParam) {
  RunBookJob(*static_cast<BookJob*>(pParam), SaveSnapshot);
  return 0;
}

int LoadBook(BookDocument& doc, const CString& strPath, int* pnRead) {
  WaitForBookJob();
  if (pnRead) *pnRead = 0;
  if (GetJobFlag(doc.bBusy)) return 0;
  SetJobFlag(doc.bBusy, 1);
  BookHost& host = GetBookHost();
  std::vector<UnreadPicture> unread;
  int nRead = kBookPicturesTooLarge;  // what memory running short before the read stands for
  try {
    host.SetStatusText(kLoadingText);
    nRead = ReadBookFile(doc, strPath, &unread);
  } catch (const std::bad_alloc&) {
  }
  if (pnRead) *pnRead = nRead;
  SetJobFlag(doc.bBusy, 0);
  // The caller names a refused file and says why; the status keeps the reason of a book too large.
  host.SetStatusText(nRead == kBookPicturesTooLarge ? kBookTooLargeText : L"");
  if (nRead != 1) return 0;
  host.RefreshViews();
  if (!unread.empty()) host.ShowMessage(UnreadPicturesMessage(unread));
  return 1;
}

int PublishBook(BookDocument& doc) {
  return StartJob(BookJobKind::Publish, doc, PublishBookThread, PreparePublish);
}

UINT PublishBookThread(LPVOID pParam) {
  RunBookJob(*static_cast<BookJob*>(pParam), PublishSnapshot);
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
