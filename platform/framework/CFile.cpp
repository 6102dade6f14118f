/*
 * Opens, reads, writes and closes a file through one Win32 handle that the object owns. Open
 * translates the flag bits into CreateFileW arguments and stores the handle and full path only on
 * success. Reading, writing, seeking and closing work on that handle and turn a failed system call
 * into a thrown CFileException through ThrowLastError. The value hFileNull in m_hFile marks the
 * closed state, which Open, Close, Abort and the destructor test.
 */
#include "platform/framework/CFile.h"

#include <utility>

const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

DWORD AccessOf(UINT flags) {
  switch (flags & 3) {
  case CFile::modeRead: return GENERIC_READ;
  case CFile::modeWrite: return GENERIC_WRITE;
  case CFile::modeReadWrite: return GENERIC_READ | GENERIC_WRITE;
  default: return 0;
  }
}

// The flags name what others are denied, Win32 what they are allowed, so shareDenyWrite becomes
// FILE_SHARE_READ.
DWORD ShareOf(UINT flags) {
  switch (flags & 0x70) {
  case CFile::shareDenyWrite: return FILE_SHARE_READ;
  case CFile::shareDenyRead: return FILE_SHARE_WRITE;
  case CFile::shareDenyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
  default: return 0;  // shareCompat, shareExclusive
  }
}

// modeNoTruncate counts only together with modeCreate, where it keeps the content of an existing
// file.
DWORD CreationOf(UINT flags) {
  if (!(flags & CFile::modeCreate)) return OPEN_EXISTING;
  return (flags & CFile::modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
}

CString FullPathOf(LPCWSTR fileName) {
  const DWORD needed = GetFullPathNameW(fileName, 0, nullptr, nullptr);
  if (needed == 0) return CString(fileName);
  CString path;
  const DWORD length = GetFullPathNameW(fileName, needed, path.GetBuffer(needed), nullptr);
  // The first call counts the terminating NUL, a successful second one does not: C:\w\a.txt gives
  // 11, then 10. A length not below needed means the path no longer fitted, and the name as given
  // is used.
  path.ReleaseBuffer(length < needed ? static_cast<int>(length) : 0);
  return path.IsEmpty() ? CString(fileName) : path;
}

void Fill(CFileException* error, LONG osError, LPCWSTR fileName) {
  if (!error) return;
  error->m_cause = CFileException::OsErrorToException(osError);
  error->m_lOsError = osError;
  error->m_strFileName = fileName;
}

}  // namespace

CFile::CFile() : m_hFile(hFileNull) {}

// Takes ownership: the destructor closes the handle.
CFile::CFile(HANDLE file) : m_hFile(file) {}

CFile::CFile(LPCWSTR fileName, UINT openFlags) : m_hFile(hFileNull) {
  CFileException error;
  if (!CFile::Open(fileName, openFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

CFile::~CFile() {
  if (m_hFile != hFileNull) CFile::Abort();
}

BOOL CFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error) {
  if (m_hFile != hFileNull) Abort();
  if (!fileName || !*fileName || (openFlags & 3) == 3) {
    Fill(error, ERROR_INVALID_PARAMETER, fileName);
    if (error) error->m_cause = CFileException::genericException;
    return FALSE;
  }
  // Named before the file is made: memory running short then leaves no file made behind.
  CString strFullPath = FullPathOf(fileName);
  // Child processes can inherit the handle unless modeNoInherit is given.
  SECURITY_ATTRIBUTES security = {sizeof security, nullptr, (openFlags & modeNoInherit) ? FALSE : TRUE};
  const HANDLE file = CreateFileW(fileName, AccessOf(openFlags), ShareOf(openFlags), &security,
                                  CreationOf(openFlags), FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Fill(error, static_cast<LONG>(GetLastError()), fileName);
    return FALSE;
  }
  m_hFile = file;
  m_strFileName = std::move(strFullPath);
  return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
  if (count == 0) return 0;
  DWORD read = 0;
  if (!ReadFile(m_hFile, buffer, count, &read, nullptr)) ThrowLastError();
  return read;
}

void CFile::Write(const void* buffer, UINT count) {
  if (count == 0) return;
  DWORD written = 0;
  if (!WriteFile(m_hFile, buffer, count, &written, nullptr)) ThrowLastError();
  // WriteFile can succeed with fewer bytes; that counts as a full disk, with -1 because there is
  // no system error code.
  if (written != count) AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER position;
  // An unknown origin counts as begin.
  const DWORD method = from == end ? FILE_END : from == current ? FILE_CURRENT : FILE_BEGIN;
  if (!SetFilePointerEx(m_hFile, distance, &position, method)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetPosition() const {
  LARGE_INTEGER zero = {};
  LARGE_INTEGER position;
  if (!SetFilePointerEx(m_hFile, zero, &position, FILE_CURRENT)) ThrowLastError();
  return static_cast<ULONGLONG>(position.QuadPart);
}

ULONGLONG CFile::GetLength() const {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(m_hFile, &size)) ThrowLastError();
  return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG newLength) {
  // SetEndOfFile cuts at the current position, so the seek must come first.
  CFile::Seek(static_cast<LONGLONG>(newLength), begin);
  if (!SetEndOfFile(m_hFile)) ThrowLastError();
}

void CFile::Flush() {
  if (m_hFile != hFileNull && !FlushFileBuffers(m_hFile)) ThrowLastError();
}

void CFile::Close() {
  const HANDLE file = m_hFile;
  // Cleared before CloseHandle so that a throw leaves the object closed and the destructor does
  // not close the handle again. The name is emptied last because ThrowLastError reports it.
  m_hFile = hFileNull;
  const BOOL closed = file == hFileNull || CloseHandle(file);
  if (!closed) ThrowLastError();
  m_strFileName.Empty();
}

void CFile::Abort() {
  if (m_hFile != hFileNull) CloseHandle(m_hFile);
  m_hFile = hFileNull;
  m_strFileName.Empty();
}

// Must follow the failed call directly: another system call in between could change GetLastError.
void CFile::ThrowLastError() const {
  CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}
