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
// no data (size below 2 or no working copy). A working copy that is missing or shorter than its
// recorded size stops the writing when its turn comes (BookFileOutput::CopyFrom), so a book
// never loses a song or a movie in silence.
void SetWorkingCopyBlock(PlannedEntry& planned, UINT32 nSize, const CString& strWorkPath) {
  if (nSize < 2 || strWorkPath.IsEmpty()) return;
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

// Writes the data blocks in directory order; a working copy that cannot be read whole throws
// the file exception that names it.
void WriteBlocks(BookFileOutput& out, const std::vector<PlannedEntry>& plan) {
  for (const PlannedEntry& planned : plan) {
    if (planned.entry.dwSize == 0) continue;
    if (planned.pLentBytes) {
      out.Write(planned.pLentBytes, planned.entry.dwSize, planned.lentMask);
    } else if (planned.pImageBytes) {
      out.Write(planned.pImageBytes->data(), planned.pImageBytes->size());
    } else {
      out.CopyFrom(planned.strWorkPath, planned.entry.dwSize);
    }
  }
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
// XORed with `mask`. Throws the file exceptions of the output and of the working copies.
void WriteContainerBytes(CFile& file, const PlannedContainer& planned, BYTE mask) {
  BookFileOutput out(file, mask);
  out.Write(&planned.header, sizeof(planned.header));
  out.Write(planned.text.data(), planned.text.size());
  for (const PlannedEntry& entry : planned.plan) out.Write(&entry.entry, sizeof(MediaEntry));
  WriteBlocks(out, planned.plan);
  out.Flush();
}

// The system's error code a file exception stands for.
DWORD ErrorCodeOf(const CFileException& e) {
  if (e.m_lOsError > 0) return static_cast<DWORD>(e.m_lOsError);
  switch (e.m_cause) {
    case CFileException::diskFull: return ERROR_DISK_FULL;
    case CFileException::endOfFile: return ERROR_HANDLE_EOF;
    case CFileException::accessDenied: return ERROR_ACCESS_DENIED;
    case CFileException::sharingViolation: return ERROR_SHARING_VIOLATION;
    default: return ERROR_GEN_FAILURE;
  }
}

void SetFailure(BookFileFailure* pFailure, const CString& strFile, DWORD dwError) {
  if (!pFailure) return;
  pFailure->strFile = strFile;
  pFailure->dwError = dwError;
}

// Writes the container in one pass, each byte XORed with the body byte of its length when the
// file is scrambled.
BOOL WriteContainer(const BookDocument& doc, LPCWSTR path, bool bScrambled,
                    BookFileFailure* pFailure) {
  const PlannedContainer planned = PlanContainer(doc);
  if (planned.nTotal > kMaxFileSize) {
    SetFailure(pFailure, path, ERROR_FILE_TOO_LARGE);
    return FALSE;
  }
  CKwStdioFile file;
  CFileException error;
  if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite, &error)) {
    SetFailure(pFailure, path, ErrorCodeOf(error));
    return FALSE;
  }
  try {
    WriteContainerBytes(file, planned, bScrambled ? ScrambleBodyByte(planned.nTotal) : 0);
    if (bScrambled) AppendScrambleTrailer(file);
    file.Close();
  } catch (CFileException* e) {
    SetFailure(pFailure, e->m_strFileName.IsEmpty() ? CString(path) : e->m_strFileName,
               ErrorCodeOf(*e));
    e->Delete();
    file.Abort();
    return FALSE;
  } catch (CException* e) {
    SetFailure(pFailure, path, ERROR_GEN_FAILURE);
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

BOOL WriteBookFile(const BookDocument& doc, LPCWSTR path, BookFileFailure* pFailure) {
  return WriteContainer(doc, path, false, pFailure);
}

BOOL WriteScrambledBookFile(const BookDocument& doc, LPCWSTR path, BookFileFailure* pFailure) {
  return WriteContainer(doc, path, true, pFailure);
}

BookFileFailure BookFileFailureOf(const CFileException& e, LPCWSTR pszDefaultFile) {
  BookFileFailure failure;
  SetFailure(&failure, e.m_strFileName.IsEmpty() ? CString(pszDefaultFile) : e.m_strFileName,
             ErrorCodeOf(e));
  return failure;
}

PlannedBookFile PlanScrambledBookFile(const BookDocument& doc) {
  auto planned = std::make_shared<PlannedContainer>(PlanContainer(doc));
  PlannedBookFile book;
  if (planned->nTotal > kMaxFileSize) return book;
  book.nSize = planned->nTotal + kScrambleTrailerSize;
  book.Write = [planned](CFile& file) {
    WriteContainerBytes(file, *planned, ScrambleBodyByte(planned->nTotal));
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
