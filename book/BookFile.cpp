#include "book/BookFile.h"

#include "book/BookDataSource.h"
#include "book/BookFileOutput.h"
#include "book/BookHost.h"
#include "book/BookText.h"
#include "book/CKwStdioFile.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/ReaderBook.h"
#include "book/ScaledUnits.h"
#include "book/Scrambler.h"

#include <memory>
#include <new>

namespace {

constexpr ULONGLONG kMaxFileSize = 0xFFFFFFFFull;  // sizes are stored in 32 bits
// A name is stored with its NUL: one character fewer than the field holds.
constexpr int kMaxNameChars = static_cast<int>(sizeof(MediaEntry::szName) / sizeof(wchar_t)) - 1;

// One directory entry of the file being written, with where its data block comes from: an
// image's stored bytes, or a working copy.
struct PlannedEntry {
  MediaEntry entry;
  std::shared_ptr<const std::vector<BYTE>> pImageBytes;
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

void SetEntryRect(MediaEntry& entry, const RECT& rc, float fScale) {
  entry.nLeft = PixelsToUnits(rc.left, fScale);
  entry.nRight = PixelsToUnits(rc.right, fScale);
  entry.nTop = PixelsToUnits(rc.top, fScale);
  entry.nBottom = PixelsToUnits(rc.bottom, fScale);
}

void SetEntryName(MediaEntry& entry, const CString& strName) {
  const int nLength = strName.GetLength() < kMaxNameChars ? strName.GetLength() : kMaxNameChars;
  for (int i = 0; i < nLength; ++i) entry.szName[i] = strName[i];
}

// An image's block: GIF when the picture came from a GIF, otherwise JPEG; none for an empty
// picture or one that does not encode. A picture unchanged since it was read keeps its bytes.
PlannedEntry MakeImageEntry(int nKind, int nSection, size_t nPage, const CRasterImage& image) {
  PlannedEntry planned = MakeEntry(nKind, nSection, nPage);
  const bool bGif = image.GetType() == ImageFormatGif;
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
      SetEntryRect(plan.back().entry, page.arrImageRect[i], fScale);
    }
    for (size_t i = 0; i < page.arrFlashRect.size() && i < page.arrFlash.size(); ++i) {
      plan.push_back(MakeEntry(MediaKind::PageFlash, SectionId::Content, p));
      SetEntryRect(plan.back().entry, page.arrFlashRect[i], fScale);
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
    if (planned.pImageBytes) {
      out.Write(planned.pImageBytes->data(), planned.pImageBytes->size());
    } else if (!out.CopyFrom(planned.strWorkPath, planned.entry.dwSize)) {
      planned.entry.dwSize = 0;
      bAsPlanned = false;
    }
  }
  return bAsPlanned;
}

// Writes the container in one pass: header, text and directory as planned, then the blocks,
// each byte XORed with the body byte of the planned length when the file is scrambled. Should a
// working copy fail to read, the length changes: header and directory are written again, and
// the bytes XORed again when the body byte changed with it.
BOOL WriteContainer(const BookDocument& doc, LPCWSTR path, bool bScrambled) {
  const float fScale = GetBookHost().GetScale();
  const std::vector<char> text = BookTextToBytes(WriteBookText(doc));
  std::vector<PlannedEntry> plan = PlanEntries(doc, fScale);
  ULONGLONG nTotal = 0;
  BookFileHeader header = MakeHeader(doc.nBookType, text.size(), plan, nTotal);
  if (nTotal > kMaxFileSize) return FALSE;

  CKwStdioFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite)) return FALSE;
  try {
    BYTE mask = bScrambled ? ScrambleBodyByte(nTotal) : 0;
    bool bAsPlanned = true;
    {
      BookFileOutput out(file, mask);
      out.Write(&header, sizeof(header));
      out.Write(text.data(), text.size());
      for (const PlannedEntry& planned : plan) out.Write(&planned.entry, sizeof(MediaEntry));
      bAsPlanned = WriteBlocks(out, plan);
      out.Flush();
    }
    if (!bAsPlanned) {
      header = MakeHeader(doc.nBookType, text.size(), plan, nTotal);
      file.SetLength(nTotal);
      const BYTE finalMask = bScrambled ? ScrambleBodyByte(nTotal) : 0;
      if (finalMask != mask && !XorFileBytes(file, nTotal, mask ^ finalMask))
        AfxThrowFileException(CFileException::endOfFile);
      mask = finalMask;
      WriteHeaderAndDirectory(file, header, plan, mask);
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

// ---- Reading

// What reading one file creates on disk, removed again when the file is refused. With a pending
// list the copies are made empty and their blocks listed, to be filled later.
class WorkingCopies {
 public:
  explicit WorkingCopies(std::vector<PendingCopy>* pPending) : m_pPending(pPending) {}
  bool AreDeferred() const { return m_pPending != nullptr; }
  // The block of the entry whose working copy is made next.
  void SetBlock(ULONGLONG nOffset, ULONGLONG nSize) {
    m_nOffset = nOffset;
    m_nSize = nSize;
  }
  void Add(const CString& strPath) {
    if (strPath.IsEmpty()) return;
    m_arrPaths.push_back(strPath);
    if (m_pPending) m_pPending->push_back(PendingCopy{strPath, m_nOffset, m_nSize});
  }
  void RemoveAll() {
    for (const CString& strPath : m_arrPaths) DeleteFileW(strPath);
    m_arrPaths.clear();
    if (m_pPending) m_pPending->clear();
  }

 private:
  std::vector<CString> m_arrPaths;
  std::vector<PendingCopy>* m_pPending;
  ULONGLONG m_nOffset = 0;
  ULONGLONG m_nSize = 0;
};

RECT EntryRect(const MediaEntry& entry, float fScale) {
  RECT rc;
  rc.left = UnitsToPixels(entry.nLeft, fScale);
  rc.top = UnitsToPixels(entry.nTop, fScale);
  rc.right = UnitsToPixels(entry.nRight, fScale);
  rc.bottom = UnitsToPixels(entry.nBottom, fScale);
  return rc;
}

// The stored name up to its NUL, at most the characters the writer stores: a field filled
// without a NUL gives the name a save writes back.
CString EntryName(const MediaEntry& entry) {
  int nLength = 0;
  while (nLength < kMaxNameChars && entry.szName[nLength]) ++nLength;
  return CString(entry.szName, nLength);
}

AudioItem MakeAudioItem(const MediaEntry& entry, const WorkingCopyFiller& fill,
                        WorkingCopies& copies) {
  AudioItem audio;
  WriteAudioTempFile(static_cast<int>(entry.dwSize), fill, EntryName(entry), audio);
  copies.Add(audio.strWorkPath);
  return audio;
}

FlashItem MakeFlashItem(const MediaEntry& entry, const WorkingCopyFiller& fill,
                        WorkingCopies& copies) {
  FlashItem flash;
  WriteFlashTempFile(flash, static_cast<int>(entry.dwSize), fill);
  copies.Add(flash.strWorkPath);
  return flash;
}

// The content page an entry names, or nullptr when there is no such page.
template <class P>
BasicBookPage<P>* EntryPage(BasicBookDocument<P>& doc, const MediaEntry& entry) {
  std::vector<BasicBookPage<P>>& pages = doc.sections[SectionId::Content].arrPages;
  if (entry.wSection != SectionId::Content || entry.dwPage >= pages.size()) return nullptr;
  return &pages[entry.dwPage];
}

// Whether the entry lands anywhere in the document; the blocks of those that do not are passed
// over unread.
template <class P>
bool EntryApplies(BasicBookDocument<P>& doc, const MediaEntry& entry) {
  switch (entry.wKind) {
    case MediaKind::SectionBackground: return entry.wSection < SectionId::Count;
    case MediaKind::BackgroundMusic: return true;
    case MediaKind::PageImage:
    case MediaKind::PageFlash:
    case MediaKind::PageSound: return EntryPage(doc, entry) != nullptr;
    default: return false;
  }
}

bool IsImageKind(const MediaEntry& entry) {
  return entry.wKind == MediaKind::SectionBackground || entry.wKind == MediaKind::PageImage;
}

// Applies an image entry with its block (empty when the entry has none), which the picture keeps.
// An entry without data is a picture-less image element or a section without background picture.
// A block that is no picture leaves its element without one, and its place among those unread.
template <class P>
void ApplyImageEntry(BasicBookDocument<P>& doc, const MediaEntry& entry, std::vector<BYTE>&& data,
                     float fScale, std::vector<UnreadPicture>& unread) {
  const bool bGif = entry.wIsGif != 0;
  const bool bHasData = !data.empty();
  bool bTaken = true;
  int nElement = -1;
  if (entry.wKind == MediaKind::SectionBackground) {
    bTaken = P::Decode(doc.sections[entry.wSection].imgBack, std::move(data), bGif);
  } else {
    BasicBookPage<P>* pPage = EntryPage(doc, entry);
    pPage->arrImageRect.push_back(EntryRect(entry, fScale));
    pPage->arrImage.push_back(P::NewPageImage());
    nElement = static_cast<int>(pPage->arrImage.size()) - 1;
    bTaken = P::Decode(P::Picture(pPage->arrImage.back()), std::move(data), bGif);
  }
  if (bHasData && !bTaken)
    unread.push_back(UnreadPicture{entry.wSection, static_cast<int>(entry.dwPage), nElement});
}

// Applies an audio or Flash entry; `fill` copies its block into the working copy. Entries
// without data come back as they were written: a Flash element without movie, an audio entry
// with its name and no working copy.
template <class P>
void ApplyMediaEntry(BasicBookDocument<P>& doc, const MediaEntry& entry,
                     const WorkingCopyFiller& fill, float fScale, WorkingCopies& copies) {
  switch (entry.wKind) {
    case MediaKind::BackgroundMusic:
      doc.arrMusic.push_back(MakeAudioItem(entry, fill, copies));
      break;
    case MediaKind::PageFlash: {
      BasicBookPage<P>* pPage = EntryPage(doc, entry);
      pPage->arrFlashRect.push_back(EntryRect(entry, fScale));
      pPage->arrFlash.push_back(MakeFlashItem(entry, fill, copies));
      break;
    }
    case MediaKind::PageSound:
      EntryPage(doc, entry)->arrAudio.push_back(MakeAudioItem(entry, fill, copies));
      break;
  }
}

// Reads one applicable entry's block. An image block is kept by its picture, undecoded. An audio
// or Flash block goes from the file straight into its working copy, piece by piece; when that
// copy cannot be written the rest of the block is passed over. false when the file could not be
// read.
template <class P>
bool ReadEntry(BasicBookDocument<P>& doc, BookDataSource& source, const MediaEntry& entry,
               float fScale, WorkingCopies& copies, std::vector<UnreadPicture>& unread) {
  if (IsImageKind(entry)) {
    std::vector<BYTE> data(entry.dwSize);
    if (!source.Read(data.data(), entry.dwSize)) return false;
    ApplyImageEntry(doc, entry, std::move(data), fScale, unread);
    return true;
  }
  const ULONGLONG nEnd = source.Position() + entry.dwSize;
  bool bRead = true;
  copies.SetBlock(source.Position(), entry.dwSize);
  ApplyMediaEntry(doc, entry,
                  [&](CFile& file) -> BOOL {
                    return copies.AreDeferred() || (bRead = source.CopyTo(file, entry.dwSize));
                  },
                  fScale, copies);
  return bRead && source.Skip(nEnd - source.Position());
}

// Reads the container into a fresh document. Refused as soon as anything the file declares does
// not fit in what remains of it. Pictures are kept as their bytes: what a book may hold is
// bounded by its bytes alone (a book whose bytes cannot be held fails for want of memory).
template <class P>
bool ReadContainer(BasicBookDocument<P>& doc, BookDataSource& source, float fScale,
                   WorkingCopies& copies, std::vector<UnreadPicture>& unread) {
  BookFileHeader header;
  if (!source.Read(&header, sizeof(header)) || header.wMagic != kBookFileMagic) return false;
  // Another type is read too: its geometry keeps the previous page size and margins, and every
  // type-dependent choice takes its default.
  doc.nBookType = header.wBookType;
  SetBookGeometry(doc, doc.nBookType);

  if (header.dwTextSize > source.Remaining()) return false;
  std::vector<char> text(header.dwTextSize);
  if (!source.Read(text.data(), text.size())) return false;
  ParseBookText(doc, BookTextFromBytes(text.data(), text.size()));
  text = std::vector<char>();

  if (static_cast<ULONGLONG>(header.dwEntryCount) * sizeof(MediaEntry) > source.Remaining())
    return false;
  std::vector<MediaEntry> directory(header.dwEntryCount);
  if (!source.Read(directory.data(), directory.size() * sizeof(MediaEntry))) return false;

  for (const MediaEntry& entry : directory) {
    if (entry.dwSize > source.Remaining() || entry.dwSize > 0x7FFFFFFFu) return false;
    const bool bRead = EntryApplies(doc, entry)
                           ? ReadEntry(doc, source, entry, fScale, copies, unread)
                           : source.Skip(entry.dwSize);
    if (!bRead) return false;
  }
  return true;
}

// Every section gets a page to show, whatever the file held: the content section a blank page
// of the type, the others an empty page, as a new book's catalog has (content elements there
// would be saved into the user's book).
template <class P>
void GiveEverySectionAPage(BasicBookDocument<P>& doc) {
  for (int id = 0; id < SectionId::Count; ++id) {
    BasicBookSection<P>& section = doc.sections[id];
    if (!section.arrPages.empty()) continue;
    if (id == SectionId::Content)
      AppendPage(doc, section, doc.nBookType);
    else
      section.arrPages.emplace_back();
  }
}

// Page size and margins of the book open before, as reading a book in place keeps them: a type
// without a geometry of its own lays its pages out with them.
template <class P>
void TakeLayout(const BasicBookDocument<P>& from, BasicBookDocument<P>& to) {
  to.bSinglePage = from.bSinglePage;
  to.nPageWidth = from.nPageWidth;
  to.nPageHeight = from.nPageHeight;
  to.nMarginLeft = from.nMarginLeft;
  to.nMarginTop = from.nMarginTop;
  to.nMarginRight = from.nMarginRight;
  to.nMarginBottom = from.nMarginBottom;
}

}  // namespace

BOOL WriteBookFile(const BookDocument& doc, LPCWSTR path) {
  return WriteContainer(doc, path, false);
}

BOOL WriteScrambledBookFile(const BookDocument& doc, LPCWSTR path) {
  return WriteContainer(doc, path, true);
}

namespace {

template <class P>
int ReadBookFrom(BasicBookDocument<P>& doc, BookDataSource& source, LPCWSTR path,
                 std::vector<UnreadPicture>* pUnread, std::vector<PendingCopy>* pPending) {
  // The file is read into a document of its own, which replaces this one only when the whole
  // file has been read: a refused file changes nothing, and nothing of the previous book (its
  // background pictures above all) survives into the new one.
  BasicBookDocument<P> fresh;
  TakeLayout(doc, fresh);
  WorkingCopies copies(pPending);
  std::vector<UnreadPicture> unread;
  int nOutcome = 0;
  try {
    nOutcome = ReadContainer(fresh, source, GetBookHost().GetScale(), copies, unread) ? 1 : 0;
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
    nOutcome = kBookPicturesTooLarge;
  }
  if (nOutcome != 1) {
    copies.RemoveAll();
    return nOutcome;
  }
  GiveEverySectionAPage(fresh);
  fresh.strPath = path;
  fresh.bModified = 0;
  fresh.bBusy = doc.bBusy;
  doc = std::move(fresh);
  if (pUnread) *pUnread = std::move(unread);
  return 1;
}

}  // namespace

template <class P>
int ReadBookFile(BasicBookDocument<P>& doc, LPCWSTR path, std::vector<UnreadPicture>* pUnread) {
  BookDataSource source;
  if (!source.Open(path)) return 0;
  return ReadBookFrom(doc, source, path, pUnread, nullptr);
}

template <class P>
int ReadBookBytes(BasicBookDocument<P>& doc, const BYTE* pBytes, size_t nSize,
                  std::vector<UnreadPicture>* pUnread, std::vector<PendingCopy>* pPending) {
  BookDataSource source;
  if (!source.OpenBytes(pBytes, nSize)) return 0;
  return ReadBookFrom(doc, source, L"", pUnread, pPending);
}

// Both programs' books are read by the reader above.
template int ReadBookFile(BookDocument&, LPCWSTR, std::vector<UnreadPicture>*);
template int ReadBookFile(ReaderBookDocument&, LPCWSTR, std::vector<UnreadPicture>*);
template int ReadBookBytes(ReaderBookDocument&, const BYTE*, size_t, std::vector<UnreadPicture>*,
                           std::vector<PendingCopy>*);

void WritePendingCopies(const BYTE* pBytes, size_t nSize, const std::vector<PendingCopy>& pending,
                        HANDLE hStop) {
  BookDataSource source;
  for (const PendingCopy& copy : pending) {
    if (hStop && WaitForSingleObject(hStop, 0) == WAIT_OBJECT_0) return;
    CFile file;
    if (!file.Open(copy.strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) continue;
    bool bWritten = false;
    try {
      bWritten = source.OpenBytes(pBytes, nSize) && source.Skip(copy.nOffset) &&
                 source.CopyTo(file, copy.nSize);
      file.Close();
    } catch (CException* e) {
      e->Delete();
      file.Abort();
      bWritten = false;
    }
    if (!bWritten) DeleteFileW(copy.strPath);
  }
}

CString DescribeUnreadPictures(const std::vector<UnreadPicture>& unread) {
  static const wchar_t* const kSectionNames[SectionId::Count] = {L"封面", L"前言", L"目录", L"正文",
                                                                 L"封底"};
  CString strText;
  for (const UnreadPicture& picture : unread) {
    CString strLine;
    if (picture.nElement < 0) {
      const int nSection = picture.nSection >= 0 && picture.nSection < SectionId::Count
                               ? picture.nSection
                               : SectionId::Cover;
      strLine.Format(L"%s的背景图片", kSectionNames[nSection]);
    } else {
      strLine.Format(L"第%d页的第%d张图片", picture.nPage + 1, picture.nElement + 1);
    }
    if (!strText.IsEmpty()) strText += L"\n";
    strText += strLine;
  }
  return strText;
}
