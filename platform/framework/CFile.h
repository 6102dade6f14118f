// A file on disk behind a Win32 handle. Open reports failure through its result (and the error
// record when one is given); the opening constructor and the operations on an open file throw
// CFileException. Flag bits that CFile does not know (a subclass's own mode, for example) are
// ignored here and stay for the subclass to read.
#pragma once
#include <windows.h>

#include "platform/framework/CString.h"
#include "platform/framework/Exceptions.h"

class CFile {
public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000
  };
  enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

  static const HANDLE hFileNull;

  CFile();
  explicit CFile(HANDLE file);
  CFile(LPCWSTR fileName, UINT openFlags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  // Closes an open file; errors are not reported from here.
  virtual ~CFile();

  operator HANDLE() const { return m_hFile; }

  virtual BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr);
  // Returns the number of bytes read: fewer than asked only at the end of the file.
  virtual UINT Read(void* buffer, UINT count);
  virtual void Write(const void* buffer, UINT count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  void SeekToBegin() { Seek(0, begin); }
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  virtual ULONGLONG GetPosition() const;
  virtual ULONGLONG GetLength() const;
  // Cuts or extends the file; the position ends at the new length.
  virtual void SetLength(ULONGLONG newLength);
  virtual void Flush();
  virtual void Close();
  // Closes without reporting errors.
  virtual void Abort();
  // The full path the file was opened with.
  virtual CString GetFilePath() const { return m_strFileName; }

  HANDLE m_hFile;

protected:
  [[noreturn]] void ThrowLastError() const;

  CString m_strFileName;
};
