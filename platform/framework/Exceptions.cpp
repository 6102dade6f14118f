/*
 * Builds the framework's exception objects, throws them by pointer, and turns Win32 error codes
 * into file exception causes. The allocation operator leaves the new block's address in a
 * per-thread mark, the base constructor compares it with its own address, and the answer decides
 * later whether Delete() frees the object. The throw helpers therefore allocate with new and pass
 * ownership to the catcher, who ends it with Delete().
 */
#include "platform/framework/Exceptions.h"

#include <new>

namespace {

// The block most recently handed out by CException::operator new on this thread: a constructor
// running at that address belongs to a heap object that Delete() may free.
thread_local void* t_newBlock = nullptr;

struct ErrorCause {
  LONG error;
  int cause;
};

// Several codes may share one cause: ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL both give
// diskFull. The codes are distinct, so the order of the rows does not affect the result.
const ErrorCause kErrorCauses[] = {
    {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
    {ERROR_PATH_NOT_FOUND, CFileException::badPath},
    {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
    {ERROR_ACCESS_DENIED, CFileException::accessDenied},
    {ERROR_INVALID_HANDLE, CFileException::invalidFile},
    {ERROR_INVALID_ACCESS, CFileException::accessDenied},
    {ERROR_INVALID_DRIVE, CFileException::badPath},
    {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
    {ERROR_NOT_SAME_DEVICE, CFileException::badPath},
    {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
    {ERROR_WRITE_PROTECT, CFileException::accessDenied},
    {ERROR_NOT_READY, CFileException::hardIO},
    {ERROR_CRC, CFileException::hardIO},
    {ERROR_SEEK, CFileException::badSeek},
    {ERROR_SECTOR_NOT_FOUND, CFileException::badSeek},
    {ERROR_WRITE_FAULT, CFileException::hardIO},
    {ERROR_READ_FAULT, CFileException::hardIO},
    {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
    {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
    {ERROR_HANDLE_EOF, CFileException::endOfFile},
    {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
    {ERROR_DISK_FULL, CFileException::diskFull},
    {ERROR_BAD_NETPATH, CFileException::badPath},
    {ERROR_BAD_NET_NAME, CFileException::badPath},
    {ERROR_FILE_EXISTS, CFileException::accessDenied},
    {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
    {ERROR_CANNOT_MAKE, CFileException::accessDenied},
    {ERROR_INVALID_NAME, CFileException::badPath},
    {ERROR_BAD_PATHNAME, CFileException::badPath},
    {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
    {ERROR_DIRECTORY, CFileException::badPath},
    {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
    {ERROR_SEEK_ON_DEVICE, CFileException::badSeek},
    {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
    {ERROR_LOCK_FAILED, CFileException::lockViolation},
    {ERROR_BUSY, CFileException::accessDenied},
    {ERROR_OPERATION_ABORTED, CFileException::hardIO},
};

}  // namespace

CException::CException() : CException(TRUE) {}

CException::CException(BOOL autoDelete) : m_bAutoDelete(autoDelete), m_onHeap(t_newBlock == this) {
  // The mark serves one construction only. Left set, it could make a later object built at the
  // same address by other means pass for one that Delete() may free.
  t_newBlock = nullptr;
}

// Does nothing for a stack object or one built with autoDelete FALSE. The virtual destructor lets
// this base call release members of derived classes, such as m_strFileName.
void CException::Delete() {
  if (m_onHeap && m_bAutoDelete) delete this;
}

void* CException::operator new(size_t size) {
  void* block = ::operator new(size);
  t_newBlock = block;
  return block;
}

void CException::operator delete(void* block) {
  ::operator delete(block);
}

CFileException::CFileException(int cause, LONG osError, LPCWSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

// A code missing from the table gives genericException, and so does 0, which never maps to none.
int CFileException::OsErrorToException(LONG osError) {
  for (const ErrorCause& entry : kErrorCauses) {
    if (entry.error == osError) return entry.cause;
  }
  return genericException;
}

// The raw code travels beside the cause, because the mapping cannot be reversed.
void CFileException::ThrowOsError(LONG osError, LPCWSTR fileName) {
  AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

void AfxThrowFileException(int cause, LONG osError, LPCWSTR fileName) {
  throw new CFileException(cause, osError, fileName);
}

void AfxThrowInvalidArgException() {
  throw new CInvalidArgException;
}

void AfxThrowResourceException() {
  throw new CResourceException;
}

void AfxThrowMemoryException() {
  throw new CMemoryException;
}
