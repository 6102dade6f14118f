/*
 * Reads characters and lines from a byte buffer that is refilled from CFile in blocks, and writes
 * straight through to CFile. m_next marks the first unread byte in m_readAhead, so after a read
 * the file handle stands ahead of the caller's position by the unread bytes. Writing, seeking and
 * changing the length therefore call DropReadAhead first, and GetPosition subtracts the
 * difference.
 */
#include "platform/framework/CStdioFile.h"

#include <string>

namespace {

const size_t kReadAheadSize = 4096;

}  // namespace

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(LPCWSTR fileName, UINT openFlags) {
  CFileException error;
  if (!CStdioFile::Open(fileName, openFlags, &error)) {
    AfxThrowFileException(error.m_cause, error.m_lOsError, error.m_strFileName);
  }
}

BOOL CStdioFile::Open(LPCWSTR fileName, UINT openFlags, CFileException* error) {
  // Bytes left from an earlier file must not be read as the start of this one.
  m_readAhead.clear();
  m_next = 0;
  m_textMode = !(openFlags & typeBinary);
  return CFile::Open(fileName, openFlags, error);
}

// Moves the unread bytes to the front and appends the next block. With 4096 bytes buffered and
// m_next at 4095, a request for 2 keeps one byte and reads behind it. The loop allows for short
// reads; at the end of the file the leftover bytes stay buffered.
bool CStdioFile::FillReadAhead(size_t count) {
  while (m_readAhead.size() - m_next < count) {
    m_readAhead.erase(m_readAhead.begin(), m_readAhead.begin() + m_next);
    m_next = 0;
    const size_t kept = m_readAhead.size();
    m_readAhead.resize(kept + kReadAheadSize);
    const UINT got = CFile::Read(m_readAhead.data() + kept, static_cast<UINT>(kReadAheadSize));
    m_readAhead.resize(kept + got);
    if (got == 0) return false;
  }
  return true;
}

int CStdioFile::PeekChar() {
  if (m_textMode) return FillReadAhead(1) ? m_readAhead[m_next] : -1;
  // An odd last byte is no character.
  return FillReadAhead(2) ? (m_readAhead[m_next] | (m_readAhead[m_next + 1] << 8)) : -1;
}

int CStdioFile::NextRawChar() {
  const int ch = PeekChar();
  // Stepping only over a character that exists keeps m_next within the buffer; otherwise the
  // unsigned size() - m_next would wrap.
  if (ch >= 0) m_next += m_textMode ? 1 : 2;
  return ch;
}

int CStdioFile::NextChar() {
  const int ch = NextRawChar();
  // Text mode reads CR LF as LF, as the C runtime's text streams do.
  if (m_textMode && ch == '\r' && PeekChar() == '\n') return NextRawChar();
  return ch;
}

// False means that the limit or the end of the file came first. gotAny tells an empty line (true)
// from the end of the file (false).
bool CStdioFile::ReadLine(std::wstring& line, size_t limit, bool& gotAny) {
  gotAny = false;
  while (line.size() < limit) {
    const int ch = NextChar();
    if (ch < 0) return false;
    gotAny = true;
    if (ch == L'\n') return true;
    if (ch == L'\r' && m_loneCrEndsLine) {
      // A lone CR ends the line too; binary mode delivers CR LF as two characters.
      if (PeekChar() == L'\n') NextChar();
      return true;
    }
    line += static_cast<wchar_t>(ch);
  }
  return false;
}

BOOL CStdioFile::ReadString(CString& line) {
  std::wstring text;
  bool gotAny = false;
  ReadLine(text, static_cast<size_t>(-1), gotAny);
  line = CString(text.data(), static_cast<int>(text.size()));
  return gotAny ? TRUE : FALSE;
}

LPWSTR CStdioFile::ReadString(LPWSTR buffer, UINT maxChars) {
  if (!buffer || maxChars == 0) return nullptr;
  std::wstring text;
  bool gotAny = false;
  // Leaves room for the terminator. With maxChars = 4 and the line "abc", the limit of 3 stops
  // before the line end, so the next call returns just "\n".
  const bool ended = ReadLine(text, maxChars - 1, gotAny);
  if (!gotAny) {
    buffer[0] = L'\0';
    return nullptr;
  }
  if (ended && text.size() < maxChars - 1) text += L'\n';
  text.copy(buffer, text.size());
  buffer[text.size()] = L'\0';
  return buffer;
}

void CStdioFile::WriteString(LPCWSTR text) {
  if (!text || !*text) return;
  if (!m_textMode) {
    Write(text, static_cast<UINT>(wcslen(text) * sizeof(wchar_t)));
    return;
  }
  const int length = static_cast<int>(wcslen(text));
  // The first call measures, the second converts. The explicit length keeps the terminator out of
  // the file, and Write then adds the CRs.
  const int bytes = WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return;
  std::string narrow(bytes, '\0');
  WideCharToMultiByte(CP_THREAD_ACP, 0, text, length, &narrow[0], bytes, nullptr, nullptr);
  Write(narrow.data(), static_cast<UINT>(narrow.size()));
}

UINT CStdioFile::Read(void* buffer, UINT count) {
  BYTE* out = static_cast<BYTE*>(buffer);
  UINT done = 0;
  if (m_textMode) {
    // count limits the translated bytes, so more bytes may be consumed from the file than are
    // returned.
    for (int byte; done < count && (byte = NextChar()) >= 0;) out[done++] = static_cast<BYTE>(byte);
    return done;
  }
  while (done < count && m_next < m_readAhead.size()) out[done++] = m_readAhead[m_next++];
  // The buffer is used up first, so the remainder can go directly into the caller's memory in the
  // right order.
  return done + CFile::Read(out + done, count - done);
}

void CStdioFile::Write(const void* buffer, UINT count) {
  DropReadAhead();
  if (!m_textMode) {
    CFile::Write(buffer, count);
    return;
  }
  const BYTE* in = static_cast<const BYTE*>(buffer);
  std::string translated;
  translated.reserve(count + count / 8);
  for (UINT i = 0; i < count; ++i) {
    // The preceding byte is not looked at: CR LF in the input is stored as CR CR LF.
    if (in[i] == '\n') translated += '\r';
    translated += static_cast<char>(in[i]);
  }
  CFile::Write(translated.data(), static_cast<UINT>(translated.size()));
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  // A seek relative to the current position has to count from the caller's position, not from the
  // end of the read-ahead.
  DropReadAhead();
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const {
  // With the handle at 4096 and 4086 bytes unread, the caller is at 10.
  return CFile::GetPosition() - (m_readAhead.size() - m_next);
}

void CStdioFile::SetLength(ULONGLONG newLength) {
  DropReadAhead();
  CFile::SetLength(newLength);
}

void CStdioFile::Close() {
  m_readAhead.clear();
  m_next = 0;
  CFile::Close();
}

void CStdioFile::Abort() {
  m_readAhead.clear();
  m_next = 0;
  CFile::Abort();
}

void CStdioFile::DropReadAhead() {
  // Must be taken before the buffer is cleared, as it is the distance to move the handle back.
  const size_t unread = m_readAhead.size() - m_next;
  m_readAhead.clear();
  m_next = 0;
  if (unread > 0) CFile::Seek(-static_cast<LONGLONG>(unread), current);
}
