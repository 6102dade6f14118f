/*
 * Serves a book's bytes in sequence from either an open file or a memory block, with one position
 * and one length covering both. Opening looks for a scrambling trailer, cuts it off the length and
 * derives the XOR mask. Read does the bounds check, fetch and unmasking, and the piecewise calls
 * all go through it. In file mode the file pointer and m_nPosition must move together, as reads
 * use the former and limits the latter.
 */
#include "book/BookDataSource.h"

#include "book/Scrambler.h"

#include <algorithm>
#include <cstring>

namespace {

// Small enough to stay in the cache and cost little fresh memory, large enough that a piece
// costs little more than moving its bytes.
constexpr size_t kPieceSize = 256 * 1024;

}  // namespace

BOOL BookDataSource::Open(LPCWSTR path) {
  if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyNone)) return FALSE;
  try {
    m_nLength = m_file.GetLength();
    m_nPosition = 0;
    m_bScrambled = FALSE;
    m_xorMask = 0;
    if (m_nLength >= kScrambleTrailerSize) {
      BYTE tail[kScrambleTrailerSize];
      m_file.Seek(static_cast<LONGLONG>(m_nLength - kScrambleTrailerSize), CFile::begin);
      if (m_file.Read(tail, kScrambleTrailerSize) == kScrambleTrailerSize &&
          IsScrambleTrailer(tail)) {
        m_bScrambled = TRUE;
        m_nLength -= kScrambleTrailerSize;
        // The mask is derived from the plain length, so the trailer has to be subtracted first.
        m_xorMask = ScrambleBodyByte(m_nLength);
      }
      // The trailer check left the file pointer at the end, while m_nPosition is still 0.
      m_file.SeekToBegin();
    }
  } catch (CException* e) {
    e->Delete();
    m_file.Abort();
    return FALSE;
  }
  return TRUE;
}

BOOL BookDataSource::OpenBytes(const BYTE* pBytes, size_t nSize,
                               std::shared_ptr<const void> pLender) {
  if (!pBytes) return FALSE;
  m_pBytes = pBytes;
  m_pLender = std::move(pLender);
  m_nLength = nSize;
  m_nPosition = 0;
  // The size test comes first: for a shorter block the trailer's address would lie before the
  // buffer.
  m_bScrambled = nSize >= kScrambleTrailerSize &&
                 IsScrambleTrailer(pBytes + nSize - kScrambleTrailerSize);
  if (m_bScrambled) m_nLength -= kScrambleTrailerSize;
  m_xorMask = m_bScrambled ? ScrambleBodyByte(m_nLength) : 0;
  return TRUE;
}

BOOL BookDataSource::Read(void* buffer, size_t count) {
  if (count > Remaining()) return FALSE;
  BYTE* out = static_cast<BYTE*>(buffer);
  try {
    if (m_pBytes) memcpy(out, m_pBytes + m_nPosition, count);
    // CFile reads at most a UINT at a time.
    for (size_t done = m_pBytes ? count : 0; done < count;) {
      // Pieces are capped at 1 GB, so a 2.5 GB read takes three calls: 1, 1 and 0.5 GB.
      const UINT piece = static_cast<UINT>(count - done < 0x40000000 ? count - done : 0x40000000);
      if (m_file.Read(out + done, piece) != piece) return FALSE;
      done += piece;
    }
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  // One mask serves every byte whatever its position, so a block can be restored in pieces of any
  // size.
  if (m_xorMask) XorBytes(out, count, m_xorMask);
  m_nPosition += count;
  return TRUE;
}

BOOL BookDataSource::ReadPieces(ULONGLONG count,
                                const std::function<void(const BYTE*, size_t)>& take) {
  if (count > Remaining()) return FALSE;
  m_piece.resize(kPieceSize);
  while (count > 0) {
    // The last piece is whatever is left: 600 KB goes out as 256, 256 and 88 KB.
    const size_t piece = static_cast<size_t>(std::min<ULONGLONG>(count, m_piece.size()));
    if (!Read(m_piece.data(), piece)) return FALSE;
    take(m_piece.data(), piece);
    count -= piece;
  }
  return TRUE;
}

BOOL BookDataSource::CopyTo(CFile& out, ULONGLONG count) {
  return ReadPieces(count, [&](const BYTE* pPiece, size_t nPiece) {
    out.Write(pPiece, static_cast<UINT>(nPiece));
  });
}

BOOL BookDataSource::ReadOnto(std::vector<BYTE>& out, size_t count) {
  if (count > Remaining()) return FALSE;
  // Reserving the whole count up front keeps the inserts below from reallocating and moving what
  // is already there.
  out.reserve(out.size() + count);
  return ReadPieces(count, [&](const BYTE* pPiece, size_t nPiece) {
    out.insert(out.end(), pPiece, pPiece + nPiece);
  });
}

BOOL BookDataSource::Skip(ULONGLONG count) {
  if (count > Remaining()) return FALSE;
  try {
    if (!m_pBytes) m_file.Seek(static_cast<LONGLONG>(m_nPosition + count), CFile::begin);
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
  m_nPosition += count;
  return TRUE;
}
