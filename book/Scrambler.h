// The scrambling that every stored book file carries: the plain file XORed byte by byte with a
// byte derived from the key and the plain length, closed by a 5-byte trailer (the marker word and
// a zero byte, each XORed with the key byte). The saved "*.efx" file, the temporary file of
// publishing and the book resource of a published e-book all carry it.
#pragma once
#include "platform/framework/Framework.h"

#include <cstddef>
#include <vector>

constexpr size_t kScrambleTrailerSize = 5;

// The 64-bit key, built at run time from the key word and the seed; only its low byte is used.
ULONGLONG MakeScrambleKey();

// The byte every body byte of a plain file of `plainLength` bytes is XORed with.
BYTE ScrambleBodyByte(ULONGLONG plainLength);

// Whether the last kScrambleTrailerSize bytes of a file, given in `tail`, are the trailer.
bool IsScrambleTrailer(const BYTE* tail);

// XORs `count` bytes in place; scrambling and unscrambling are the same operation.
void XorBytes(BYTE* data, size_t count, BYTE mask);
// Copies `count` bytes XORed with `mask`: one pass over the data instead of a copy and a second
// pass.
void XorCopy(BYTE* target, const BYTE* source, size_t count, BYTE mask);

// Appends the trailer to the open file (throwing its exceptions).
void AppendScrambleTrailer(CFile& file);
// Writes the trailer at the file's current position: a book written into another file ends there.
void WriteScrambleTrailer(CFile& file);

// XORs the first `length` bytes of the open file with `mask`, piece by piece, in place; false
// when the file ends early. Throws the file's exceptions.
bool XorFileBytes(CFile& file, ULONGLONG length, BYTE mask);

// In memory: scrambles the `plainSize` bytes at `data` in place and writes the trailer into the
// kScrambleTrailerSize bytes after them, which the caller's buffer holds (so the book is never
// copied to make room for them).
void ScrambleBookData(BYTE* data, size_t plainSize);

// In memory: when `*size` bytes at `data` end in the trailer, restores the plain bytes in place,
// sets `*size` to the plain length and returns 1; otherwise returns 0 and changes nothing.
// The readers open a book this way, so the file or resource it came from is never written.
int UnscrambleBookData(BYTE* data, size_t* size);
int UnscrambleBookData(std::vector<BYTE>& data);

// On a file, in place: 1 = scrambled (trailer appended), 0 = the file did not open or could not
// be written.
int ScrambleBookFile(LPCWSTR path);

// On a file, in place: 1 = restored (trailer removed), 0 = the file did not open, is shorter than
// the trailer, does not end in the trailer (then it is unchanged) or could not be written.
int UnscrambleBookFile(LPCWSTR path);
