// The bytes of a book file as its reader takes them: one after the other from the start. A
// scrambled file is restored in memory while it is read, so opening a book never writes the file
// it came from (it may be read-only, or open in another instance). Every read is checked against
// the bytes that remain: asking for more fails.
#pragma once
#include "book/CKwStdioFile.h"

#include <functional>
#include <memory>
#include <vector>

class BookDataSource {
 public:
  BookDataSource() = default;
  BookDataSource(const BookDataSource&) = delete;
  BookDataSource& operator=(const BookDataSource&) = delete;

  // Opens the file for reading only, sharing it with every other reader and writer. When the
  // file ends in the scrambling trailer, the source gives its plain bytes (without the trailer)
  // and IsScrambled() tells so; otherwise the bytes as they are. FALSE when it does not open.
  BOOL Open(LPCWSTR path);
  // The same over a book file held in memory, which must stay while the source reads it. What
  // keeps those bytes, when given, is lent on with them (Lender) to whatever refers to them.
  BOOL OpenBytes(const BYTE* pBytes, size_t nSize,
                 std::shared_ptr<const void> pLender = nullptr);
  BOOL IsScrambled() const { return m_bScrambled; }

  // Where the bytes at the position are held, as stored (XORed with StoredMask()), when the book
  // is read from memory; nullptr when it is read from a file.
  const BYTE* StoredBytes() const { return m_pBytes ? m_pBytes + m_nPosition : nullptr; }
  BYTE StoredMask() const { return m_xorMask; }
  // What keeps the bytes in memory alive for those who refer to them; nullptr when the bytes
  // stay for the life of the process (a program's own resource) or are read from a file.
  const std::shared_ptr<const void>& Lender() const { return m_pLender; }

  ULONGLONG Position() const { return m_nPosition; }
  ULONGLONG Remaining() const { return m_nLength - m_nPosition; }

  // Reads exactly `count` bytes; FALSE when fewer remain or the read fails (after a failed read
  // the position is undefined: the caller gives up on the file).
  BOOL Read(void* buffer, size_t count);
  // Reads `count` bytes piece by piece through one small buffer, reused for every call, and
  // writes them to `out` (whose exceptions pass on, the position then inside the bytes); FALSE
  // when fewer remain or a read fails.
  BOOL CopyTo(CFile& out, ULONGLONG count);
  // Reads `count` bytes onto the end of `out`, piece by piece through the same buffer: the
  // vector's new memory is written once, with the plain bytes, and never filled with zeros first
  // (where a book of photos is opened, first touching fresh memory is most of the time). FALSE
  // when fewer remain or a read fails.
  BOOL ReadOnto(std::vector<BYTE>& out, size_t count);
  // Passes over `count` bytes; FALSE when fewer remain.
  BOOL Skip(ULONGLONG count);

 private:
  // Reads `count` bytes piece by piece into m_piece and hands each piece to `take`.
  BOOL ReadPieces(ULONGLONG count, const std::function<void(const BYTE*, size_t)>& take);

  CKwStdioFile m_file;
  const BYTE* m_pBytes = nullptr;  // the book in memory; null when it is read from m_file
  std::shared_ptr<const void> m_pLender;
  BYTE m_xorMask = 0;
  BOOL m_bScrambled = FALSE;
  ULONGLONG m_nLength = 0;
  ULONGLONG m_nPosition = 0;
  std::vector<BYTE> m_piece;
};
