#include "book/BookFile.h"

#include "book/BookFileCopy.h"
#include "book/BookFileOutput.h"
#include "book/BookFileReading.h"
#include "book/BookHost.h"
#include "book/BookText.h"
#include "book/CKwStdioFile.h"
#include "book/ScaledUnits.h"
#include "book/Scrambler.h"

#include <memory>

namespace {

constexpr ULONGLONG kMaxFileSize = 0xFFFFFFFFull;  // sizes are stored in 32 bits

// One directory entry of the file being written, with where its data block comes from: an
// image's stored bytes, the bytes of a book file an image refers to (XORed with their mask, kept
// by their lender), or a working copy.
struct PlannedEntry {
  MediaEntry entry;
  std::shared_ptr<const std::vector<BYTE>> pImageBytes;
  const BYTE* pLentBytes = nullptr;
  BYTE lentMask = 0;
  std::shared_ptr<const void> pLender;
  CString strWorkPath;
};

PlannedEntry MakeEntry(int nKind, int nSection, size_t nPage) {
  PlannedEntry planned;
  memset(&planned.entry, 0, sizeof(planned.entry));
  planned.entry.wKind = static_cast<uint16_t>(nKind);
  planned.entry.wSection = static_cast<uint16_t>(nSection);
  planned.entry.dwPage = static_cast<uint32_t>(nPage);
  return planned;
}

void SetEntryRect(MediaEntry& entry, const RECT& rc, float fScale,
                  const std::vector<StoredRect>& read, size_t nIndex) {
  const RECT rcUnits = RectToUnits(rc, fScale, read, nIndex);
  entry.nLeft = rcUnits.left;
  entry.nRight = rcUnits.right;
  entry.nTop = rcUnits.top;
  entry.nBottom = rcUnits.bottom;
}

void SetEntryName(MediaEntry& entry, const CString& strName) {
  const int nLength =
      strName.GetLength() < kMaxEntryNameChars ? strName.GetLength() : kMaxEntryNameChars;
  for (int i = 0; i < nLength; ++i) entry.szName[i] = strName[i];
}

// An image's block: GIF when the picture came from a GIF, otherwise JPEG; none for an empty
// picture or one that does not encode. A picture unchanged since it was read keeps its bytes.
PlannedEntry MakeImageEntry(int nKind, int nSection, size_t nPage, const CRasterImage& image) {
  PlannedEntry planned = MakeEntry(nKind, nSection, nPage);
  const bool bGif = image.GetType() == ImageFormatGif;
  size_t nLent = 0;  // a block of a book file, whose sizes are 32-bit
  if (!bGif && image.LentBytes(planned.pLentBytes, nLent, planned.lentMask, planned.pLender)) {
    planned.entry.dwSize = static_cast<uint32_t>(nLent);
    return planned;
  }
  planned.pImageBytes = image.EncodedBytes(bGif ? ImageFormatGif : ImageFormatJpeg);
  if (planned.pImageBytes && planned.pImageBytes->size() <= kMaxFileSize) {
    planned.entry.dwSize = static_cast<uint32_t>(planned.pImageBytes->size());
    planned.entry.wIsGif = bGif ? 1 : 0;
  } else {
    planned.pImageBytes.reset();
  }
  return planned;
}

// An audio or Flash block: the first nSize bytes of the working copy; none when the entry has
// no data (size below 2, no working copy, or one shorter than its recorded size).
void SetWorkingCopyBlock(PlannedEntry& planned, UINT32 nSize, const CString& strWorkPath) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (nSize < 2 || strWorkPath.IsEmpty() ||
      !GetFileAttributesExW(strWorkPath, GetFileExInfoStandard, &info) ||
      ((static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow) < nSize)
    return;
  planned.entry.dwSize = nSize;
  planned.strWorkPath = strWorkPath;
}

PlannedEntry MakeAudioEntry(int nKind, int nSection, size_t nPage, const AudioItem& audio) {
  PlannedEntry planned = MakeEntry(nKind, nSection, nPage);
  SetEntryName(planned.entry, audio.strName);
  SetWorkingCopyBlock(planned, audio.nSize, audio.strWorkPath);
  return planned;
}

// The directory in the order readers expect: section backgrounds, background music, then each
// content page's images, Flash movies and audio. Media of other sections are not stored.
std::vector<PlannedEntry> PlanEntries(const BookDocument& doc, float fScale) {
  std::vector<PlannedEntry> plan;
  for (int s = 0; s < SectionId::Count; ++s) {
    if (!doc.sections[s].bHasImage) continue;
    plan.push_back(MakeImageEntry(MediaKind::SectionBackground, s, 0, doc.sections[s].imgBack));
  }
  for (const AudioItem& music : doc.arrMusic)
    plan.push_back(MakeAudioEntry(MediaKind::BackgroundMusic, 0, 0, music));
  const std::vector<BookPage>& pages = doc.sections[SectionId::Content].arrPages;
  for (size_t p = 0; p < pages.size(); ++p) {
    const BookPage& page = pages[p];
    for (size_t i = 0; i < page.arrImageRect.size() && i < page.arrImage.size(); ++i) {
      plan.push_back(
          MakeImageEntry(MediaKind::PageImage, SectionId::Content, p, page.arrImage[i]));
      SetEntryRect(plan.back().entry, page.arrImageRect[i], fScale, page.arrImageRead, i);
    }
    for (size_t i = 0; i < page.arrFlashRect.size() && i < page.arrFlash.size(); ++i) {
      plan.push_back(MakeEntry(MediaKind::PageFlash, SectionId::Content, p));
      SetEntryRect(plan.back().entry, page.arrFlashRect[i], fScale, page.arrFlashRead, i);
      SetWorkingCopyBlock(plan.back(), page.arrFlash[i].nSize, page.arrFlash[i].strWorkPath);
    }
    for (size_t k = 0; k < page.arrAudio.size(); ++k) {
      plan.push_back(MakeAudioEntry(MediaKind::PageSound, SectionId::Content, p, page.arrAudio[k]));
      plan.back().entry.dwAudioIndex = static_cast<uint32_t>(k);
    }
  }
  return plan;
}

// The header of the planned file; nTotal gets the plain file's size, which may not fit it.
BookFileHeader MakeHeader(int nBookType, size_t nTextSize, const std::vector<PlannedEntry>& plan,
                          ULONGLONG& nTotal) {
  const ULONGLONG nDirSize = static_cast<ULONGLONG>(plan.size()) * sizeof(MediaEntry);
  nTotal = sizeof(BookFileHeader) + nTextSize + nDirSize;
  for (const PlannedEntry& planned : plan) nTotal += planned.entry.dwSize;
  BookFileHeader header;
  memset(&header, 0, sizeof(header));
  header.wMagic = kBookFileMagic;
  header.dwTotalSize = static_cast<uint32_t>(nTotal);
  header.wBookType = static_cast<uint16_t>(nBookType);
  header.dwTextOffset = sizeof(BookFileHeader);
  header.dwTextSize = static_cast<uint32_t>(nTextSize);
  header.dwEntryCount = static_cast<uint32_t>(plan.size());
  header.dwDirOffset = static_cast<uint32_t>(sizeof(BookFileHeader) + nTextSize);
  header.dwDirSize = static_cast<uint32_t>(nDirSize);
  return header;
}

void WriteHeaderAndDirectory(CFile& file, const BookFileHeader& header,
                             const std::vector<PlannedEntry>& plan, BYTE mask) {
  file.SeekToBegin();
  BookFileOutput out(file, mask);
  out.Write(&header, sizeof(header));
  out.Flush();
  file.Seek(header.dwDirOffset, CFile::begin);
  BookFileOutput directory(file, mask);
  for (const PlannedEntry& planned : plan) directory.Write(&planned.entry, sizeof(MediaEntry));
  directory.Flush();
}

// Writes the data blocks in directory order. A working copy that cannot be read whole leaves
// its entry without data; false when that happened, so the directory has changed.
bool WriteBlocks(BookFileOutput& out, std::vector<PlannedEntry>& plan) {
  bool bAsPlanned = true;
  for (PlannedEntry& planned : plan) {
    if (planned.entry.dwSize == 0) continue;
    if (planned.pLentBytes) {
      out.Write(planned.pLentBytes, planned.entry.dwSize, planned.lentMask);
    } else if (planned.pImageBytes) {
      out.Write(planned.pImageBytes->data(), planned.pImageBytes->size());
    } else if (!out.CopyFrom(planned.strWorkPath, planned.entry.dwSize)) {
      planned.entry.dwSize = 0;
      bAsPlanned = false;
    }
  }
  return bAsPlanned;
}

// Everything the container's bytes are written from, planned before the first byte.
struct PlannedContainer {
  int nBookType = 0;
  std::vector<char> text;
  std::vector<PlannedEntry> plan;
  BookFileHeader header;
  ULONGLONG nTotal = 0;  // the plain container's size, which may not fit the header
};

PlannedContainer PlanContainer(const BookDocument& doc) {
  PlannedContainer planned;
  planned.nBookType = doc.nBookType;
  planned.text = BookTextToBytes(WriteBookText(doc));
  planned.plan = PlanEntries(doc, GetBookHost().GetScale());
  planned.header = MakeHeader(doc.nBookType, planned.text.size(), planned.plan, planned.nTotal);
  return planned;
}

// Writes header, text, directory and blocks in one pass from the file's position, each byte
// XORed with `mask`. False when a working copy did not read whole: its entry is then left
// without data, and what was written no longer matches the header.
bool WriteContainerBytes(CFile& file, PlannedContainer& planned, BYTE mask) {
  BookFileOutput out(file, mask);
  out.Write(&planned.header, sizeof(planned.header));
  out.Write(planned.text.data(), planned.text.size());
  for (const PlannedEntry& entry : planned.plan) out.Write(&entry.entry, sizeof(MediaEntry));
  const bool bAsPlanned = WriteBlocks(out, planned.plan);
  out.Flush();
  return bAsPlanned;
}

// Writes the container in one pass, each byte XORed with the body byte of the planned length
// when the file is scrambled. Should a working copy fail to read, the length changes: header and
// directory are written again, and the bytes XORed again when the body byte changed with it.
BOOL WriteContainer(const BookDocument& doc, LPCWSTR path, bool bScrambled) {
  PlannedContainer planned = PlanContainer(doc);
  if (planned.nTotal > kMaxFileSize) return FALSE;

  CKwStdioFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite)) return FALSE;
  try {
    BYTE mask = bScrambled ? ScrambleBodyByte(planned.nTotal) : 0;
    if (!WriteContainerBytes(file, planned, mask)) {
      ULONGLONG& nTotal = planned.nTotal;
      planned.header = MakeHeader(planned.nBookType, planned.text.size(), planned.plan, nTotal);
      file.SetLength(nTotal);
      const BYTE finalMask = bScrambled ? ScrambleBodyByte(nTotal) : 0;
      if (finalMask != mask && !XorFileBytes(file, nTotal, mask ^ finalMask))
        AfxThrowFileException(CFileException::endOfFile);
      mask = finalMask;
      WriteHeaderAndDirectory(file, planned.header, planned.plan, mask);
    }
    if (bScrambled) AppendScrambleTrailer(file);
    file.Close();
  } catch (CException* e) {
    e->Delete();
    file.Abort();
    return FALSE;
  }
  return TRUE;
}

// Whether the book's JPEG pictures make up at least half of its file: only then does a private
// copy of the whole file cost less than reading the pictures out of it (a book of songs or
// movies would be written twice to open it).
bool PhotosAreMostOf(LPCWSTR path) {
  BookDataSource source;
  BookFileHeader header;
  std::vector<MediaEntry> directory;
  if (!source.Open(path) || !source.Read(&header, sizeof(header)) ||
      header.wMagic != kBookFileMagic || !source.Skip(header.dwTextSize) ||
      !BookFileReading::ReadDirectory(source, header.dwEntryCount, directory))
    return false;
  ULONGLONG nPhotoBytes = 0;
  for (const MediaEntry& entry : directory)
    if (BookFileReading::IsImageKind(entry) && !entry.wIsGif) nPhotoBytes += entry.dwSize;
  return nPhotoBytes * 2 >= source.Position() + source.Remaining();
}

}  // namespace

BOOL WriteBookFile(const BookDocument& doc, LPCWSTR path) {
  return WriteContainer(doc, path, false);
}

BOOL WriteScrambledBookFile(const BookDocument& doc, LPCWSTR path) {
  return WriteContainer(doc, path, true);
}

PlannedBookFile PlanScrambledBookFile(const BookDocument& doc) {
  auto planned = std::make_shared<PlannedContainer>(PlanContainer(doc));
  PlannedBookFile book;
  if (planned->nTotal > kMaxFileSize) return book;
  book.nSize = planned->nTotal + kScrambleTrailerSize;
  book.Write = [planned](CFile& file) {
    if (!WriteContainerBytes(file, *planned, ScrambleBodyByte(planned->nTotal))) return FALSE;
    WriteScrambleTrailer(file);
    return TRUE;
  };
  return book;
}

// The authoring program's book, read from a private copy of the file mapped into memory when it
// is mostly photos: its JPEG pictures refer to their blocks there instead of copying them.
// Otherwise, or where no copy can be made or mapped, from the file itself. The reader's is read
// in a unit of its own (ReaderBookFile.cpp): these pictures bring the whole image kit, which the
// reader program does without.
template <>
int ReadBookFile(BookDocument& doc, LPCWSTR path, std::vector<UnreadPicture>* pUnread) {
  return BookFileReading::RefusedWhenMemoryRunsShort([&] {
    BookDataSource source;
    const std::shared_ptr<const BookFileCopy> pCopy =
        PhotosAreMostOf(path) ? BookFileCopy::Make(path, GetBookHost().GetTempDir()) : nullptr;
    if (pCopy ? !source.OpenBytes(pCopy->Bytes(), pCopy->Size(), pCopy) : !source.Open(path))
      return 0;
    return BookFileReading::ReadBookFrom(doc, source, path, pUnread, nullptr);
  });
}
