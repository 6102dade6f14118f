/*
 * Delivers the lines of a text file as UTF-16 text. Open probes the first two bytes through a
 * separate handle and keeps the answer in bIsUnicode. ReadString follows that flag, either reading
 * stored UTF-16 units or decoding the line's bytes itself, so Open has to come first.
 */
#include "controls/CKwFile.h"

#include <string>

namespace NS_KwWinCtrl {

namespace {

bool StartsWithByteOrderMark(LPCWSTR fileName) {
  CFile probe;
  if (!probe.Open(fileName, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
  BYTE mark[2] = {};
  UINT got = 0;
  // A read that throws leaves got at 0, so the file counts as unmarked.
  try {
    got = probe.Read(mark, 2);
  } catch (CException* e) {
    e->Delete();
  }
  return got == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
}

}  // namespace

BOOL CKwFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error) {
  bIsUnicode = StartsWithByteOrderMark(fileName) ? TRUE : FALSE;
  if (bIsUnicode) openFlags = (openFlags ^ typeText) | typeBinary;
  return CStdioFile::Open(fileName, openFlags, error);
}

BOOL CKwFile::ReadString(CString& line) {
  if (bIsUnicode) {
    // Tested on each call, so the mark is skipped again after a seek back to the start.
    if (GetPosition() == 0) {
      BYTE mark[2];
      Read(mark, 2);
    }
    if (!CStdioFile::ReadString(line)) return FALSE;
    // The CR of a CR LF line end.
    const int length = line.GetLength();
    if (length > 0 && line[length - 1] == L'\r') line = line.Left(length - 1);
    return TRUE;
  }
  // In text mode the base hands each byte of the line over as one character: decode the bytes.
  CString bytes;
  if (!CStdioFile::ReadString(bytes)) {
    line.Empty();
    return FALSE;
  }
  std::string narrow(static_cast<size_t>(bytes.GetLength()), '\0');
  for (int i = 0; i < bytes.GetLength(); ++i) narrow[i] = static_cast<char>(bytes[i]);
  // The first call only measures. MultiByteToWideChar fails on a length of 0, so an empty line
  // skips both calls.
  int length = narrow.empty() ? 0
               : MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), static_cast<int>(narrow.size()),
                                     nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  if (length > 0)
    MultiByteToWideChar(CP_THREAD_ACP, 0, narrow.data(), static_cast<int>(narrow.size()), &wide[0],
                        length);
  line = CString(wide.data(), length);
  return TRUE;
}

}  // namespace NS_KwWinCtrl
