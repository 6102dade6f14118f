// A line-oriented file. Text mode (the default; typeBinary turns it off) works like a C runtime
// text stream: reading turns CR LF into LF, writing turns LF into CR LF, and every byte read is
// one character with the byte's value, so a subclass can decode the bytes of a line in the code
// page it chooses. In binary mode a character is one stored UTF-16 unit.
// ReadString ends a line at LF, at CR LF and at a lone CR, so files of all three line-end styles
// read as the same lines; a subclass may keep a lone CR inside its lines instead.
#pragma once
#include <windows.h>

#include <vector>

#include "platform/framework/CFile.h"
#include "platform/framework/CString.h"

class CStdioFile : public CFile {
public:
  CStdioFile();
  CStdioFile(LPCWSTR fileName, UINT openFlags);
  ~CStdioFile() override = default;

  BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr) override;

  // The next line without its line end; FALSE (and an empty string) at the end of the file.
  virtual BOOL ReadString(CString& line);
  // At most maxChars - 1 characters of the next line, ending in "\n" when the line end was
  // reached; NULL at the end of the file.
  virtual LPWSTR ReadString(LPWSTR buffer, UINT maxChars);
  // Text mode writes the text in the thread's ANSI code page, binary mode as UTF-16 units;
  // no line end is added.
  virtual void WriteString(LPCWSTR text);

  UINT Read(void* buffer, UINT count) override;
  void Write(const void* buffer, UINT count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  void SetLength(ULONGLONG newLength) override;
  void Close() override;
  void Abort() override;

protected:
  bool IsTextMode() const { return m_textMode; }
  // With false, only LF ends a line: a lone CR stays in the line, and in binary mode the CR of a
  // CR LF stays at the line's end.
  void SetLoneCrEndsLine(bool bEnds) { m_loneCrEndsLine = bEnds; }

private:
  // Makes at least `count` bytes available ahead; false at the end of the file.
  bool FillReadAhead(size_t count);
  // A character is a byte in text mode and a UTF-16 unit in binary mode; -1 at the end.
  int PeekChar();
  int NextRawChar();
  int NextChar();
  // Reads up to `limit` characters of a line into `line`; true when the line end was consumed.
  bool ReadLine(std::wstring& line, size_t limit, bool& gotAny);
  // Gives back the bytes read ahead, so the handle's position is the caller's position again.
  void DropReadAhead();

  bool m_textMode = true;
  bool m_loneCrEndsLine = true;
  std::vector<BYTE> m_readAhead;
  size_t m_next = 0;
};
