#include "book/BookFile.h"

#include "book/BookDataSource.h"
#include "book/BookHost.h"
#include "book/BookText.h"
#include "book/CKwStdioFile.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/ScaledUnits.h"

#include <memory>
#include <new>

namespace {

constexpr ULONGLONG kMaxFileSize = 0xFFFFFFFFull;  // sizes are stored in 32 bits
constexpr UINT kCopyChunk = 1 << 20;
constexpr size_t kNameChars = sizeof(MediaEntry::szName) / sizeof(wchar_t);

// One directory entry of the file being written, with what its data block comes from.
struct PlannedEntry {
  MediaEntry entry;
  const CRasterImage* pImage = nullptr;
  const AudioItem* pAudio = nullptr;
  const FlashItem* pFlash = nullptr;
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
  const int nLength = strName.GetLength() < static_cast<int>(kNameChars) - 1
                          ? strName.GetLength()
                          : static_cast<int>(kNameChars) - 1;
  for (int i = 0; i < nLength; ++i) entry.szName[i] = strName[i];
}

PlannedEntry MakeAudioEntry(int nKind, int nSection, size_t nPage, const AudioItem& audio) {
  PlannedEntry planned = MakeEntry(nKind, nSection, nPage);
  SetEntryName(planned.entry, audio.strName);
  planned.pAudio = &audio;
  return planned;
}

// The directory in the order readers expect: section backgrounds, background music, then each
// content page's images, Flash movies and audio. Media of other sections are not stored.
std::vector<PlannedEntry> PlanEntries(const BookDocument& doc, float fScale) {
  std::vector<PlannedEntry> plan;
  for (int s = 0; s < SectionId::Count; ++s) {
    if (!doc.sections[s].bHasImage) continue;
    plan.push_back(MakeEntry(MediaKind::SectionBackground, s, 0));
    plan.back().pImage = &doc.sections[s].imgBack;
  }
  for (const AudioItem& music : doc.arrMusic)
    plan.push_back(MakeAudioEntry(MediaKind::BackgroundMusic, 0, 0, music));
  const std::vector<BookPage>& pages = doc.sections[SectionId::Content].arrPages;
  for (size_t p = 0; p < pages.size(); ++p) {
    const BookPage& page = pages[p];
    for (size_t i = 0; i < page.arrImageRect.size() && i < page.arrImage.size(); ++i) {
      plan.push_back(MakeEntry(MediaKind::PageImage, SectionId::Content, p));
      SetEntryRect(plan.back().entry, page.arrImageRect[i], fScale);
      plan.back().pImage = &page.arrImage[i];
    }
    for (size_t i = 0; i < page.arrFlashRect.size() && i < page.arrFlash.size(); ++i) {
      plan.push_back(MakeEntry(MediaKind::PageFlash, SectionId::Content, p));
      SetEntryRect(plan.back().entry, page.arrFlashRect[i], fScale);
      plan.back().pFlash = &page.arrFlash[i];
    }
    for (size_t k = 0; k < page.arrAudio.size(); ++k) {
      plan.push_back(MakeAudioEntry(MediaKind::PageSound, SectionId::Content, p, page.arrAudio[k]));
      plan.back().entry.dwAudioIndex = static_cast<uint32_t>(k);
    }
  }
  return plan;
}

void WriteBytes(CFile& out, const void* pData, ULONGLONG nSize) {
  const BYTE* p = static_cast<const BYTE*>(pData);
  while (nSize > 0) {
    const UINT n = static_cast<UINT>(nSize < kCopyChunk ? nSize : kCopyChunk);
    out.Write(p, n);
    p += n;
    nSize -= n;
  }
}

// Writes an image block: GIF when the picture came from a GIF, otherwise JPEG. Returns the
// block's size; 0 (nothing written) for an empty picture or one that does not encode.
ULONGLONG WriteImageBlock(CFile& out, const CRasterImage& image, MediaEntry& entry) {
  if (!image.IsValid()) return 0;
  const bool bGif = image.GetType() == ImageFormatGif;
  BYTE* pBuffer = nullptr;
  size_t nSize = 0;
  if (!image.Encode(pBuffer, nSize, bGif ? ImageFormatGif : ImageFormatJpeg)) return 0;
  std::unique_ptr<BYTE, void (*)(void*)> owner(pBuffer, &CRasterImage::FreeMemory);
  WriteBytes(out, pBuffer, nSize);
  entry.wIsGif = bGif ? 1 : 0;
  return nSize;
}

// Copies a working copy's first nSize bytes piece by piece, so no audio or Flash data is held
// whole. Returns the block's size; 0 when the entry has no data (size below 2, no working copy,
// or a copy that does not open or is shorter than its recorded size), and then the output is
// back where the block would have started.
ULONGLONG WriteWorkingCopyBlock(CFile& out, UINT32 nSize, const CString& strWorkPath) {
  if (nSize < 2 || strWorkPath.IsEmpty()) return 0;
  CKwStdioFile in;
  if (!in.Open(strWorkPath, CFile::modeRead | CFile::shareDenyNone)) return 0;
  if (in.GetLength() < nSize) return 0;
  const ULONGLONG nStart = out.GetPosition();
  std::vector<BYTE> piece(nSize < kCopyChunk ? nSize : kCopyChunk);
  for (UINT32 nLeft = nSize; nLeft > 0;) {
    const UINT n = nLeft < kCopyChunk ? nLeft : kCopyChunk;
    if (in.Read(piece.data(), n) != n) {
      out.Seek(static_cast<LONGLONG>(nStart), CFile::begin);
      return 0;
    }
    out.Write(piece.data(), n);
    nLeft -= n;
  }
  return nSize;
}

ULONGLONG WriteBlock(CFile& out, PlannedEntry& planned) {
  if (planned.pImage) return WriteImageBlock(out, *planned.pImage, planned.entry);
  if (planned.pAudio) return WriteWorkingCopyBlock(out, planned.pAudio->nSize,
                                                   planned.pAudio->strWorkPath);
  return WriteWorkingCopyBlock(out, planned.pFlash->nSize, planned.pFlash->strWorkPath);
}

// ---- Reading

// What reading one file creates on disk, removed again when the file is refused.
class WorkingCopies {
 public:
  void Add(const CString& strPath) {
    if (!strPath.IsEmpty()) m_arrPaths.push_back(strPath);
  }
  void RemoveAll() {
    for (const CString& strPath : m_arrPaths) DeleteFileW(strPath);
    m_arrPaths.clear();
  }

 private:
  std::vector<CString> m_arrPaths;
};

RECT EntryRect(const MediaEntry& entry, float fScale) {
  RECT rc;
  rc.left = UnitsToPixels(entry.nLeft, fScale);
  rc.top = UnitsToPixels(entry.nTop, fScale);
  rc.right = UnitsToPixels(entry.nRight, fScale);
  rc.bottom = UnitsToPixels(entry.nBottom, fScale);
  return rc;
}

// The stored name up to its NUL; a name that fills the whole field without one is taken whole.
CString EntryName(const MediaEntry& entry) {
  size_t nLength = 0;
  while (nLength < kNameChars && entry.szName[nLength]) ++nLength;
  return CString(entry.szName, static_cast<int>(nLength));
}

CRasterImage DecodeImage(const MediaEntry& entry, const std::vector<BYTE>& data) {
  CRasterImage image;
  if (!data.empty())
    image.Decode(data.data(), data.size(), entry.wIsGif ? ImageFormatGif : ImageFormatJpeg);
  return image;
}

AudioItem MakeAudioItem(const MediaEntry& entry, const std::vector<BYTE>& data,
                        WorkingCopies& copies) {
  AudioItem audio;
  WriteAudioTempFile(data.empty() ? nullptr : data.data(), static_cast<int>(data.size()),
                     EntryName(entry), audio);
  copies.Add(audio.strWorkPath);
  return audio;
}

FlashItem MakeFlashItem(const std::vector<BYTE>& data, WorkingCopies& copies) {
  FlashItem flash;
  if (!data.empty()) {
    WriteFlashTempFile(flash, static_cast<int>(data.size()), data.data());
    copies.Add(flash.strWorkPath);
  }
  return flash;
}

// The content page an entry names, or nullptr when there is no such page.
BookPage* EntryPage(BookDocument& doc, const MediaEntry& entry) {
  std::vector<BookPage>& pages = doc.sections[SectionId::Content].arrPages;
  if (entry.wSection != SectionId::Content || entry.dwPage >= pages.size()) return nullptr;
  return &pages[entry.dwPage];
}

// Whether the entry lands anywhere in the document; the blocks of those that do not are passed
// over unread.
bool EntryApplies(BookDocument& doc, const MediaEntry& entry) {
  switch (entry.wKind) {
    case MediaKind::SectionBackground: return entry.wSection < SectionId::Count;
    case MediaKind::BackgroundMusic: return true;
    case MediaKind::PageImage:
    case MediaKind::PageFlash:
    case MediaKind::PageSound: return EntryPage(doc, entry) != nullptr;
    default: return false;
  }
}

// Applies one entry with its block (empty when the entry has none). Entries without data come
// back as they were written: a picture-less image element, a Flash element without movie, an
// audio entry with its name and no working copy, a section without background picture.
void ApplyEntry(BookDocument& doc, const MediaEntry& entry, const std::vector<BYTE>& data,
                float fScale, WorkingCopies& copies) {
  switch (entry.wKind) {
    case MediaKind::SectionBackground:
      doc.sections[entry.wSection].imgBack = DecodeImage(entry, data);
      break;
    case MediaKind::BackgroundMusic:
      doc.arrMusic.push_back(MakeAudioItem(entry, data, copies));
      break;
    case MediaKind::PageImage: {
      BookPage* pPage = EntryPage(doc, entry);
      pPage->arrImageRect.push_back(EntryRect(entry, fScale));
      pPage->arrImage.push_back(DecodeImage(entry, data));
      break;
    }
    case MediaKind::PageFlash: {
      BookPage* pPage = EntryPage(doc, entry);
      pPage->arrFlashRect.push_back(EntryRect(entry, fScale));
      pPage->arrFlash.push_back(MakeFlashItem(data, copies));
      break;
    }
    case MediaKind::PageSound:
      EntryPage(doc, entry)->arrAudio.push_back(MakeAudioItem(entry, data, copies));
      break;
  }
}

// Reads the container into a fresh document. false as soon as anything the file declares does
// not fit in what remains of it.
bool ReadContainer(BookDocument& doc, BookDataSource& source, float fScale,
                   WorkingCopies& copies) {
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

  std::vector<BYTE> data;
  for (const MediaEntry& entry : directory) {
    if (entry.dwSize > source.Remaining() || entry.dwSize > 0x7FFFFFFFu) return false;
    if (!EntryApplies(doc, entry)) {
      if (!source.Skip(entry.dwSize)) return false;
      continue;
    }
    data.resize(entry.dwSize);
    if (!source.Read(data.data(), data.size())) return false;
    ApplyEntry(doc, entry, data, fScale, copies);
  }
  return true;
}

// Every section gets a page to show, whatever the file held: the content section a blank page
// of the type, the others an empty page, as a new book's catalog has (content elements there
// would be saved into the user's book).
void GiveEverySectionAPage(BookDocument& doc) {
  for (int id = 0; id < SectionId::Count; ++id) {
    BookSection& section = doc.sections[id];
    if (!section.arrPages.empty()) continue;
    if (id == SectionId::Content)
      AppendPage(doc, section, doc.nBookType);
    else
      section.arrPages.emplace_back();
  }
}

// Page size and margins of the book open before, as reading a book in place keeps them: a type
// without a geometry of its own lays its pages out with them.
void TakeLayout(const BookDocument& from, BookDocument& to) {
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
  const float fScale = GetBookHost().GetScale();
  const std::vector<char> text = BookTextToBytes(WriteBookText(doc));
  std::vector<PlannedEntry> plan = PlanEntries(doc, fScale);
  const ULONGLONG nDirSize = static_cast<ULONGLONG>(plan.size()) * sizeof(MediaEntry);
  ULONGLONG nTotal = sizeof(BookFileHeader) + text.size() + nDirSize;
  if (nTotal > kMaxFileSize) return FALSE;

  CKwStdioFile file;
  if (!file.Open(path, CFile::modeCreate | CFile::modeReadWrite)) return FALSE;
  try {
    // Header and directory are written once the blocks, and so their sizes, are known.
    BookFileHeader header;
    memset(&header, 0, sizeof(header));
    file.Write(&header, sizeof(header));
    WriteBytes(file, text.data(), text.size());
    file.Seek(static_cast<LONGLONG>(nTotal), CFile::begin);
    for (PlannedEntry& planned : plan) {
      const ULONGLONG nBlock = WriteBlock(file, planned);
      nTotal += nBlock;
      if (nTotal > kMaxFileSize) AfxThrowFileException(CFileException::diskFull);
      planned.entry.dwSize = static_cast<uint32_t>(nBlock);
    }
    file.SetLength(nTotal);

    header.wMagic = kBookFileMagic;
    header.dwTotalSize = static_cast<uint32_t>(nTotal);
    header.wBookType = static_cast<uint16_t>(doc.nBookType);
    header.dwTextOffset = sizeof(BookFileHeader);
    header.dwTextSize = static_cast<uint32_t>(text.size());
    header.dwEntryCount = static_cast<uint32_t>(plan.size());
    header.dwDirOffset = static_cast<uint32_t>(sizeof(BookFileHeader) + text.size());
    header.dwDirSize = static_cast<uint32_t>(nDirSize);
    file.SeekToBegin();
    file.Write(&header, sizeof(header));
    file.Seek(header.dwDirOffset, CFile::begin);
    for (const PlannedEntry& planned : plan) file.Write(&planned.entry, sizeof(MediaEntry));
    file.Close();
  } catch (CException* e) {
    e->Delete();
    file.Abort();
    return FALSE;
  }
  return TRUE;
}

int ReadBookFile(BookDocument& doc, LPCWSTR path) {
  BookDataSource source;
  if (!source.Open(path)) return 0;
  // The file is read into a document of its own, which replaces this one only when the whole
  // file has been read: a refused file changes nothing, and nothing of the previous book (its
  // background pictures above all) survives into the new one.
  BookDocument fresh;
  TakeLayout(doc, fresh);
  WorkingCopies copies;
  bool bRead = false;
  try {
    bRead = ReadContainer(fresh, source, GetBookHost().GetScale(), copies);
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  if (!bRead) {
    copies.RemoveAll();
    return 0;
  }
  GiveEverySectionAPage(fresh);
  fresh.strPath = path;
  fresh.bModified = 0;
  fresh.bBusy = doc.bBusy;
  doc = std::move(fresh);
  return 1;
}
