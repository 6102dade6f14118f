/*
 * Masks a book's bytes with a single XOR byte and marks the result with a trailer, either in
 * memory or in a file. The key's low byte masks the trailer directly; combined with the low byte
 * of the plain length, it masks the body. Unscrambling therefore checks the trailer first,
 * subtracts its size to recover the plain length, and only then derives the body's byte. Both
 * routes share one XOR loop, which the file route feeds in chunks.
 */
#include "book/Scrambler.h"

#include "book/ScrambleConstants.h"
#include "platform/framework/Framework.h"

#include <cstdint>
#include <cstring>

namespace {

// Files are processed a piece at a time: a book file carries its audio and may be large.
constexpr UINT kChunkSize = 1 << 20;

BYTE ScrambleKeyByte() { return static_cast<BYTE>(MakeScrambleKey() & 0xFF); }

void MakeTrailer(BYTE* trailer) {
  const BYTE k = ScrambleKeyByte();
  const char marker[kScrambleTrailerSize] = {ScrambleConstants::kMarker0,
                                             ScrambleConstants::kMarker1,
                                             ScrambleConstants::kMarker2,
                                             ScrambleConstants::kMarker3, 0};
  for (size_t i = 0; i < kScrambleTrailerSize; ++i)
    trailer[i] = static_cast<BYTE>(marker[i]) ^ k;
}

// The mask in every byte of a word, so that the data is XORed a word at a time.
uint64_t WideMask(BYTE mask) { return 0x0101010101010101ull * mask; }

}  // namespace

ULONGLONG MakeScrambleKey() {
  const char word[5] = {ScrambleConstants::kKeyWord0, ScrambleConstants::kKeyWord1,
                        ScrambleConstants::kKeyWord2, ScrambleConstants::kKeyWord3, 0};
  DWORD high = ScrambleConstants::kSeedHigh;
  DWORD low = ScrambleConstants::kSeedLow;
  for (const char* c = word; *c; ++c) {
    // The mask has its top bit clear, so v is negative only for a character of 0x80 or above; with
    // the ASCII key word the high half stays equal to its seed.
    const LONG v = static_cast<LONG>(static_cast<signed char>(*c)) |
                   static_cast<LONG>(ScrambleConstants::kKeyMask);
    low ^= static_cast<DWORD>(v);
    high ^= v < 0 ? 0xFFFFFFFFu : 0u;
  }
  return (static_cast<ULONGLONG>(high) << 32) | low;
}

// Only the length modulo 256 counts: a plain file of 300 bytes uses 300 - 256 = 44, XORed with the
// key byte.
BYTE ScrambleBodyByte(ULONGLONG plainLength) {
  return static_cast<BYTE>(plainLength & 0xFF) ^ ScrambleKeyByte();
}


void AppendScrambleTrailer(CFile& file) {
  file.SeekToEnd();
  WriteScrambleTrailer(file);
}

void WriteScrambleTrailer(CFile& file) {
  BYTE trailer[kScrambleTrailerSize];
  MakeTrailer(trailer);
  file.Write(trailer, kScrambleTrailerSize);
}

bool IsScrambleTrailer(const BYTE* tail) {
  BYTE trailer[kScrambleTrailerSize];
  MakeTrailer(trailer);
  return memcmp(tail, trailer, kScrambleTrailerSize) == 0;
}

void XorBytes(BYTE* data, size_t count, BYTE mask) { XorCopy(data, data, count, mask); }

// The target may be the source itself, as in XorBytes, because each word is loaded before it is
// stored. With 13 bytes, one word covers the first eight and the byte loop the last five.
void XorCopy(BYTE* target, const BYTE* source, size_t count, BYTE mask) {
  const uint64_t wide = WideMask(mask);
  size_t i = 0;
  // Words are moved with memcpy: the data need not be aligned, and the compiler turns the loop
  // into wide loads and stores.
  for (; i + sizeof(uint64_t) <= count; i += sizeof(uint64_t)) {
    uint64_t word;
    memcpy(&word, source + i, sizeof(word));
    word ^= wide;
    memcpy(target + i, &word, sizeof(word));
  }
  for (; i < count; ++i) target[i] = source[i] ^ mask;
}

void ScrambleBookData(BYTE* data, size_t plainSize) {
  XorBytes(data, plainSize, ScrambleBodyByte(plainSize));
  MakeTrailer(data + plainSize);
}

int UnscrambleBookData(BYTE* data, size_t* size) {
  // The size test comes first, since subtracting from a smaller unsigned size would wrap and point
  // outside the buffer.
  if (*size < kScrambleTrailerSize || !IsScrambleTrailer(data + *size - kScrambleTrailerSize))
    return 0;
  *size -= kScrambleTrailerSize;
  XorBytes(data, *size, ScrambleBodyByte(*size));
  return 1;
}

int UnscrambleBookData(std::vector<BYTE>& data) {
  size_t size = data.size();
  if (!UnscrambleBookData(data.data(), &size)) return 0;
  data.resize(size);
  return 1;
}

int ScrambleBookFile(LPCWSTR path) {
  CFile file;
  if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone)) return 0;
  try {
    // The length is taken before the trailer is appended, because the body byte depends on the
    // plain length.
    const ULONGLONG length = file.GetLength();
    if (!XorFileBytes(file, length, ScrambleBodyByte(length))) return 0;
    AppendScrambleTrailer(file);
    file.Close();
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

int UnscrambleBookFile(LPCWSTR path) {
  CFile file;
  if (!file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone)) return 0;
  try {
    const ULONGLONG length = file.GetLength();
    if (length < kScrambleTrailerSize) return 0;
    BYTE tail[kScrambleTrailerSize];
    file.Seek(static_cast<LONGLONG>(length - kScrambleTrailerSize), CFile::begin);
    if (file.Read(tail, kScrambleTrailerSize) != kScrambleTrailerSize || !IsScrambleTrailer(tail))
      return 0;
    const ULONGLONG plainLength = length - kScrambleTrailerSize;
    if (!XorFileBytes(file, plainLength, ScrambleBodyByte(plainLength))) return 0;
    file.SetLength(plainLength);
    file.Close();
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
  return 1;
}

bool XorFileBytes(CFile& file, ULONGLONG length, BYTE mask) {
  std::vector<BYTE> chunk(static_cast<size_t>(length < kChunkSize ? length : kChunkSize));
  // A pass handles at most 1 MiB, so 2.5 MiB takes three; a zero length touches nothing and
  // succeeds.
  for (ULONGLONG done = 0; done < length;) {
    const UINT count = static_cast<UINT>(length - done < kChunkSize ? length - done : kChunkSize);
    file.Seek(static_cast<LONGLONG>(done), CFile::begin);
    if (file.Read(chunk.data(), count) != count) return false;
    XorBytes(chunk.data(), count, mask);
    // Reading moved the file position past the chunk, so it goes back to overwrite the same bytes.
    file.Seek(static_cast<LONGLONG>(done), CFile::begin);
    file.Write(chunk.data(), count);
    done += count;
  }
  return true;
}
