// The framework's exceptions. They are thrown as pointers (`throw new CFileException(...)`) and
// the catcher releases them with Delete(); Delete() leaves alone an exception object that lives
// on the stack (for example the error record handed to CFile::Open).
#pragma once
#include <windows.h>

#include <cstddef>

#include "platform/framework/CString.h"

class CException {
public:
  CException();
  explicit CException(BOOL autoDelete);
  CException(const CException&) = delete;
  CException& operator=(const CException&) = delete;
  virtual ~CException() = default;

  void Delete();

  static void* operator new(size_t size);
  static void operator delete(void* block);

protected:
  BOOL m_bAutoDelete;

private:
  bool m_onHeap;
};

class CFileException : public CException {
public:
  enum {
    none,
    genericException,
    fileNotFound,
    badPath,
    tooManyOpenFiles,
    accessDenied,
    invalidFile,
    removeCurrentDir,
    directoryFull,
    badSeek,
    hardIO,
    sharingViolation,
    lockViolation,
    diskFull,
    endOfFile
  };

  explicit CFileException(int cause = none, LONG osError = -1, LPCWSTR fileName = nullptr);

  // The cause that best describes a Win32 error code.
  static int OsErrorToException(LONG osError);
  [[noreturn]] static void ThrowOsError(LONG osError, LPCWSTR fileName = nullptr);

  int m_cause;
  LONG m_lOsError;
  CString m_strFileName;
};

class CInvalidArgException : public CException {};
class CResourceException : public CException {};
class CMemoryException : public CException {};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCWSTR fileName = nullptr);
[[noreturn]] void AfxThrowInvalidArgException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowMemoryException();
