/*
 * Finds out why a chosen file stayed out of the book and puts that into words. UnreadFile and
 * UnloadedPicture probe the file again after a failure and fill an UntakenFile; Reason later turns
 * each one into text for a single listed message. The system error is carried in the record,
 * because the last error would be overwritten long before the message is built.
 */
#include "book/UntakenFiles.h"

#include "book/BookFile.h"
#include "book/BookHost.h"
#include "book/BookStorage.h"
#include "book/ErrorText.h"
#include "book/ListedMessage.h"
#include "book/SizeText.h"

namespace {

// The system's words on a line of their own; nothing where it gave none.
CString SystemWords(DWORD dwError) { return dwError ? L"\n" + ErrorText(dwError) : CString(); }

CString Reason(const UntakenFile& file) {
  switch (file.reason) {
    case UntakenReason::NotAPicture:
      return PictureRefusalText(file.why);
    case UntakenReason::TooLargeForBook:
      // The sentence says "smaller than", so the limit named is one byte above kMaxBlockSize; 1ull
      // makes the sum 64-bit.
      return L"文件太大（" + Megabytes(file.nBytes) + L"），书中只能存放小于 " +
             Megabytes(kMaxBlockSize + 1ull) + L" 的文件。";
    case UntakenReason::ChangedWhileTaken:
      return L"文件在加入书中时大小改变了，可能正被其他程序写入。";
    case UntakenReason::ReadShort:
      return L"文件无法完整读取：读到的内容比文件的大小短。";
    case UntakenReason::LengthUnknown:
      return L"无法得知文件的大小：它不是磁盘上的文件（可能是管道或设备），或系统没有给出它的大小。" +
             SystemWords(file.dwError);
    case UntakenReason::WorkingCopyRefused:
      return L"临时文件夹中无法存放它的副本：\n" + GetBookHost().GetTempDir() + SystemWords(file.dwError);
    default:
      return L"文件无法读取。" + SystemWords(file.dwError);
  }
}

}  // namespace

bool KnownLength(HANDLE hFile, ULONGLONG& nLength) {
  if (GetFileType(hFile) != FILE_TYPE_DISK) {
    // Callers read the last error after a false result, so a stale code from an earlier call must
    // not pass for the cause.
    SetLastError(ERROR_SUCCESS);
    return false;
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(hFile, &size)) return false;
  nLength = static_cast<ULONGLONG>(size.QuadPart);
  return true;
}

UntakenFile UnreadFile(const CString& strPath) {
  UntakenFile file{strPath, UntakenReason::Unreadable, 0};
  const HANDLE hFile = CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    file.dwError = GetLastError();
    return file;
  }
  ULONGLONG nLength = 0;
  if (!KnownLength(hFile, nLength)) {
    file.reason = UntakenReason::LengthUnknown;
    // Read before CloseHandle, which may change the last error.
    file.dwError = GetLastError();
  }
  CloseHandle(hFile);
  return file;
}

UntakenFile UnloadedPicture(const CString& strPath, const PictureRefusal& why) {
  UntakenFile file = UnreadFile(strPath);
  // Unreadable with no error means the file opened just now and has a length, so the content is to
  // blame and `why` applies. A file that has been deleted keeps its system error instead.
  if (file.reason == UntakenReason::Unreadable && !file.dwError) {
    file.reason = UntakenReason::NotAPicture;
    file.why = why;
  }
  return file;
}

CString UntakenFilesMessage(const std::vector<UntakenFile>& files) {
  std::vector<CString> items;
  for (const UntakenFile& file : files) items.push_back(file.strPath + L"\n" + Reason(file));
  return ListedMessage(L"以下文件未能加入书中：", items, L"……共 %d 个文件");
}

void TellUntakenFiles(const std::vector<UntakenFile>& files) {
  if (!files.empty()) GetBookHost().ShowMessage(UntakenFilesMessage(files));
}
