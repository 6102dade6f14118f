// The book file ("*.efx") and the payload of a published e-book's book resource: a 48-byte
// header, the book text as bytes, a directory of 240-byte media entries and the media data
// blocks, without gaps and in this order. All integers are little-endian; the records below are
// laid out byte for byte as stored. Scrambling is applied around these functions (Scrambler.h).
#pragma once
#include "platform/framework/Framework.h"
#include "book/BookDocument.h"
#include "platform/imagekit/ImageCodecs.h"

#include <cstdint>
#include <functional>

// Values of MediaEntry::wKind.
struct MediaKind {
  enum : int {
    SectionBackground = 0,
    PageImage = 1,
    BackgroundMusic = 2,
    PageSound = 3,
    PageFlash = 4
  };
};

#pragma pack(push, 1)
struct BookFileHeader {
  uint16_t wMagic;        // "KW": byte 0 'K', byte 1 'W'
  uint16_t wReserved1;
  uint32_t dwTotalSize;   // the whole plain file
  uint16_t wBookType;
  uint16_t wReserved2;
  uint32_t dwTextOffset;  // 48
  uint32_t dwTextSize;    // text bytes with the terminating NUL
  uint32_t dwEntryCount;
  uint32_t dwDirOffset;   // 48 + dwTextSize
  uint32_t dwDirSize;     // dwEntryCount * 240
  uint32_t dwReserved[4];
};

struct MediaEntry {
  uint16_t wKind;         // MediaKind
  uint16_t wPad1;
  uint32_t dwSize;        // bytes of this entry's data block; 0 = no block
  uint16_t wSection;      // SectionId
  uint16_t wPad2;
  uint32_t dwPage;        // page index within the section
  int32_t nLeft;          // rectangle in book-file units (PixelsToUnits)
  int32_t nRight;
  int32_t nTop;
  int32_t nBottom;
  uint16_t wIsGif;        // images: 1 = GIF block, 0 = JPEG
  uint16_t wPad3;
  uint32_t dwAudioIndex;  // page audio: position in the page's audio list
  wchar_t szName[100];    // audio: the entry's name, NUL-terminated, at most 99 characters
};
#pragma pack(pop)

static_assert(sizeof(BookFileHeader) == 48, "the book file header is 48 bytes");
static_assert(sizeof(MediaEntry) == 240, "a directory entry is 240 bytes");
static_assert(sizeof(wchar_t) == 2, "names are stored as UTF-16");
// A name is stored with its NUL: one character fewer than the field holds.
constexpr int kMaxEntryNameChars = static_cast<int>(sizeof(MediaEntry::szName) / sizeof(wchar_t)) - 1;

constexpr uint16_t kBookFileMagic = 'K' | ('W' << 8);

// The largest data block a book holds: its size is stored in 32 bits, and a block is read back
// only up to 2 GB - 1 (a song's or a movie's size is an int where the book is read), so a larger
// one would make a book no program opens again.
constexpr uint32_t kMaxBlockSize = 0x7FFFFFFFu;

// Why a book file was not written: the file that failed (the book file itself, or the working copy
// of a song or movie that could not be read whole) and the system's error code for it.
struct BookFileFailure {
  CString strFile;
  DWORD dwError = 0;
};

// The failure a file exception thrown while writing a book stands for; pszDefaultFile when the
// exception names no file.
BookFileFailure BookFileFailureOf(const CFileException& e, LPCWSTR pszDefaultFile);

// Writes the plain (unscrambled) container of the document to the file, creating or replacing
// it. FALSE when the file could not be written whole, when a working copy of the book's media
// could not be read whole, or when the book does not fit the format's 32-bit sizes; the file's
// content is then undefined (callers write to a temporary file) and pFailure, when given, says
// which file failed and why.
BOOL WriteBookFile(const BookDocument& doc, LPCWSTR path, BookFileFailure* pFailure = nullptr);

// The same file scrambled: the bytes WriteBookFile and then ScrambleBookFile leave, written in
// one pass. Saving and publishing write their files this way.
BOOL WriteScrambledBookFile(const BookDocument& doc, LPCWSTR path,
                            BookFileFailure* pFailure = nullptr);

// The scrambled book file of a document, to be written into another file (publishing writes it
// straight into the e-book's resource): its size as planned (0 when the book does not fit the
// format's 32-bit sizes), and the writing of those bytes from the file's current position, the
// same WriteScrambledBookFile writes. Write throws the file exceptions of the file and of a working
// copy that no longer reads whole (BookFileFailureOf tells them); it returns TRUE otherwise.
struct PlannedBookFile {
  ULONGLONG nSize = 0;
  std::function<BOOL(CFile&)> Write;
};
PlannedBookFile PlanScrambledBookFile(const BookDocument& doc);

// What ReadBookFile returns for a book whose bytes are more than the program can hold.
constexpr int kBookPicturesTooLarge = -1;
// What ReadBookFile returns for a book with songs or movies whose working copies could not be made
// in the temporary folder: without them a save would write the book without those blocks.
constexpr int kBookWorkingCopiesUnmade = -2;

// A picture of the file that could not be taken in (its bytes read as no picture, or declare one
// too large): where it stood, and why. nElement is the image element's index on its page, -1 for
// a section background.
struct UnreadPicture {
  int nSection;
  int nPage;
  int nElement;
  PictureRefusal why;
};

// Fills the document from the book file at the path, plain or scrambled (a scrambled file is
// restored in memory; the file is only read). 1 = read; 0 = not a book file, not readable or
// malformed; kBookPicturesTooLarge = refused for want of memory to hold it;
// kBookWorkingCopiesUnmade = refused for want of its media's working copies. A refused file
// leaves the document exactly as it was and no working copy behind. Pictures are kept as their
// bytes, decoded only when shown; those that cannot be taken in are left empty and, when asked
// for, listed in pUnread.
// Both programs read with it; each keeps the pictures its own way (BookPictures, ReaderBook.h).
template <class P>
int ReadBookFile(BasicBookDocument<P>& doc, LPCWSTR path,
                 std::vector<UnreadPicture>* pUnread = nullptr);
// The authoring program's pictures refer to a private copy of the file (BookFileCopy.h).
template <>
int ReadBookFile(BookDocument& doc, LPCWSTR path, std::vector<UnreadPicture>* pUnread);

// A working copy that reading a book from memory left to be written: named, its file not made
// until WritePendingCopies writes it with the nSize plain bytes at nOffset of the book.
struct PendingCopy {
  CString strPath;
  ULONGLONG nOffset;
  ULONGLONG nSize;
};

// ReadBookFile over a book file held in memory; the document's path stays empty. Pictures that
// can (the reader's) refer to their blocks in those bytes, which must then stay for as long as
// the document or a copy of its pictures lives (a program's own resource does). With pPending
// the audio and Flash working copies are only named, and their blocks listed there to be written
// later, so the book can be shown before its media are on disk.
template <class P>
int ReadBookBytes(BasicBookDocument<P>& doc, const BYTE* pBytes, size_t nSize,
                  std::vector<UnreadPicture>* pUnread, std::vector<PendingCopy>* pPending);

// Writes the working copies ReadBookBytes listed from the same bytes, in their order, until hStop
// (an event; may be null) is set. A copy that cannot be made or written whole is removed, and its
// path returned with the others that could not be written (none of those a stop left out).
std::vector<CString> WritePendingCopies(const BYTE* pBytes, size_t nSize,
                                        const std::vector<PendingCopy>& pending, HANDLE hStop);

