// A text file that is either UTF-16 little-endian with a byte-order mark or text in the thread's
// ANSI code page; ReadString delivers its lines decoded, without their line ends.
#pragma once
#include <windows.h>
#include "platform/framework/Framework.h"

namespace NS_KwWinCtrl {

// Only LF ends a line: a lone CR is part of the line's text (and white space of its entry).
class CKwFile : public CStdioFile {
 public:
  CKwFile() { SetLoneCrEndsLine(false); }
  ~CKwFile() override = default;

  // Looks for the byte-order mark first; a marked file is opened binary, its units as stored.
  BOOL Open(LPCWSTR fileName, UINT openFlags, CFileException* error = nullptr) override;
  // The next line; FALSE at the end of the file. A read error throws CFileException*.
  BOOL ReadString(CString& line) override;
  using CStdioFile::ReadString;

  BOOL bIsUnicode = FALSE;
};

}  // namespace NS_KwWinCtrl
