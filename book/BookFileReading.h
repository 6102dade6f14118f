// Reading the book file into either program's document: a template over how the document keeps
// its pictures (BookPictures, ReaderPictures). Each program's document is instantiated in a unit
// of its own (BookFile.cpp, ReaderBookFile.cpp), so the reader program links none of what the
// authoring program's pictures need.
#pragma once
#include "book/BookDataSource.h"
#include "book/BookFile.h"
#include "book/BookHost.h"
#include "book/BookText.h"
#include "book/MediaFiles.h"
#include "book/NewBook.h"
#include "book/ScaledUnits.h"

#include <new>
#include <type_traits>
#include <vector>

namespace BookFileReading {

// What reading one file creates on disk, removed again when the file is refused. With a pending
// list the copies are only named and their blocks listed, to be written later: a copy that cannot
// be made is then found, and told, when it is written.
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
    try {
      m_arrPaths.push_back(strPath);
    } catch (const std::bad_alloc&) {
      DeleteFileW(strPath);  // no list holds it: it goes now
      throw;
    }
    if (m_pPending) m_pPending->push_back(PendingCopy{strPath, m_nOffset, m_nSize});
  }
  // A working copy that had to be written now could not be made.
  void NoteUnmade() { m_bUnmade = true; }
  bool Unmade() const { return m_bUnmade; }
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
  bool m_bUnmade = false;
};

// The entry's rectangle on this screen, appended to the element rectangles and to those as read.
inline void AddEntryRect(const MediaEntry& entry, float fScale, std::vector<RECT>& rects,
                         std::vector<StoredRect>& read) {
  const RECT rcUnits = {entry.nLeft, entry.nTop, entry.nRight, entry.nBottom};
  rects.push_back(RectToPixels(rcUnits, fScale));
  read.push_back(StoredRect{rcUnits, rects.back()});
}

// The stored name up to its NUL, at most the characters the writer stores: a field filled
// without a NUL gives the name a save writes back.
inline CString EntryName(const MediaEntry& entry) {
  int nLength = 0;
  while (nLength < kMaxEntryNameChars && entry.szName[nLength]) ++nLength;
  return CString(entry.szName, nLength);
}

// bMade is cleared when the working copy to be written now could not be made.
inline AudioItem MakeAudioItem(const MediaEntry& entry, const WorkingCopyFiller& fill,
                               WorkingCopies& copies, bool& bMade) {
  AudioItem audio;
  const int nSize = static_cast<int>(entry.dwSize);
  if (copies.AreDeferred())
    NameAudioTempFile(nSize, EntryName(entry), audio);
  else
    bMade = WriteAudioTempFile(nSize, fill, EntryName(entry), audio) != FALSE;
  copies.Add(audio.strWorkPath);
  return audio;
}

inline FlashItem MakeFlashItem(const MediaEntry& entry, const WorkingCopyFiller& fill,
                               WorkingCopies& copies, bool& bMade) {
  FlashItem flash;
  const int nSize = static_cast<int>(entry.dwSize);
  if (copies.AreDeferred())
    NameFlashTempFile(flash, nSize);
  else
    bMade = WriteFlashTempFile(flash, nSize, fill) != FALSE;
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

inline bool IsImageKind(const MediaEntry& entry) {
  return entry.wKind == MediaKind::SectionBackground || entry.wKind == MediaKind::PageImage;
}

// Whether the pictures P holds can refer to their blocks where a book in memory holds them
// (P::KeepInPlace) instead of taking copies.
template <class P, class = void>
struct KeepsBlocksInPlace : std::false_type {};
template <class P>
struct KeepsBlocksInPlace<P, std::void_t<decltype(&P::KeepInPlace)>> : std::true_type {};

// Applies an image entry; `take` gives the element's picture the entry's block (none when the
// entry has no data), telling why it did not take it. An entry without data is a picture-less
// image element or a section without background picture. A block that is no picture leaves its
// element without one, and its place and why among those unread.
template <class P, class Take>
void ApplyImageEntry(BasicBookDocument<P>& doc, const MediaEntry& entry, const Take& take,
                     float fScale, std::vector<UnreadPicture>& unread) {
  bool bTaken = true;
  int nElement = -1;
  PictureRefusal why;
  if (entry.wKind == MediaKind::SectionBackground) {
    bTaken = take(doc.sections[entry.wSection].imgBack, why);
  } else {
    BasicBookPage<P>* pPage = EntryPage(doc, entry);
    AddEntryRect(entry, fScale, pPage->arrImageRect, pPage->arrImageRead);
    pPage->arrImage.push_back(P::NewPageImage());
    nElement = static_cast<int>(pPage->arrImage.size()) - 1;
    bTaken = take(P::Picture(pPage->arrImage.back()), why);
  }
  if (entry.dwSize != 0 && !bTaken)
    unread.push_back(UnreadPicture{entry.wSection, static_cast<int>(entry.dwPage), nElement, why});
}

// Reads an image entry's block into its picture: a book in memory lends the block where it lies
// when the pictures can refer to it; otherwise the picture keeps a copy, restored.
template <class P>
bool ReadImageEntry(BasicBookDocument<P>& doc, BookDataSource& source, const MediaEntry& entry,
                    float fScale, std::vector<UnreadPicture>& unread) {
  const bool bGif = entry.wIsGif != 0;
  if constexpr (KeepsBlocksInPlace<P>::value) {
    if (const BYTE* pBlock = source.StoredBytes()) {
      const BYTE mask = source.StoredMask();
      ApplyImageEntry(
          doc, entry,
          [&](auto& picture, PictureRefusal& why) {
            return P::KeepInPlace(picture, pBlock, entry.dwSize, mask, bGif, source.Lender(), why);
          },
          fScale, unread);
      return source.Skip(entry.dwSize);
    }
  }
  std::vector<BYTE> data;
  if (!source.ReadOnto(data, entry.dwSize)) return false;
  ApplyImageEntry(
      doc, entry,
      [&](auto& picture, PictureRefusal& why) { return P::Decode(picture, std::move(data), bGif, why); },
      fScale, unread);
  return true;
}

// Applies an audio or Flash entry; `fill` copies its block into the working copy. Entries
// without data come back as they were written: a Flash element without movie, an audio entry
// with its name and no working copy. False when the entry's working copy could not be made.
template <class P>
bool ApplyMediaEntry(BasicBookDocument<P>& doc, const MediaEntry& entry,
                     const WorkingCopyFiller& fill, float fScale, WorkingCopies& copies) {
  bool bMade = true;
  switch (entry.wKind) {
    case MediaKind::BackgroundMusic:
      doc.arrMusic.push_back(MakeAudioItem(entry, fill, copies, bMade));
      break;
    case MediaKind::PageFlash: {
      BasicBookPage<P>* pPage = EntryPage(doc, entry);
      AddEntryRect(entry, fScale, pPage->arrFlashRect, pPage->arrFlashRead);
      pPage->arrFlash.push_back(MakeFlashItem(entry, fill, copies, bMade));
      break;
    }
    case MediaKind::PageSound:
      EntryPage(doc, entry)->arrAudio.push_back(MakeAudioItem(entry, fill, copies, bMade));
      break;
  }
  return bMade;
}

// Reads one applicable entry's block. An image block is kept by its picture, undecoded. An audio
// or Flash block goes from the file straight into its working copy, piece by piece. false when
// the file could not be read, or when a working copy to be written now could not be made: a book
// whose songs or movies have no working copy would lose them at its next save, so it is refused
// (WorkingCopies::Unmade tells this reason apart).
template <class P>
bool ReadEntry(BasicBookDocument<P>& doc, BookDataSource& source, const MediaEntry& entry,
               float fScale, WorkingCopies& copies, std::vector<UnreadPicture>& unread) {
  if (IsImageKind(entry)) return ReadImageEntry(doc, source, entry, fScale, unread);
  const ULONGLONG nEnd = source.Position() + entry.dwSize;
  bool bRead = true;
  copies.SetBlock(source.Position(), entry.dwSize);
  const bool bMade = ApplyMediaEntry(
      doc, entry,
      [&](CFile& file) -> BOOL { return bRead = source.CopyTo(file, entry.dwSize); }, fScale,
      copies);
  if (!bRead) return false;
  if (!bMade) {
    copies.NoteUnmade();
    return false;
  }
  return source.Skip(nEnd - source.Position());
}

// Reads the directory of `nCount` entries at the source's position; false when the rest of the
// file cannot hold it or it does not read.
inline bool ReadDirectory(BookDataSource& source, uint32_t nCount,
                          std::vector<MediaEntry>& directory) {
  if (static_cast<ULONGLONG>(nCount) * sizeof(MediaEntry) > source.Remaining()) return false;
  directory.resize(nCount);
  return source.Read(directory.data(), directory.size() * sizeof(MediaEntry)) != FALSE;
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

  std::vector<MediaEntry> directory;
  if (!ReadDirectory(source, header.dwEntryCount, directory)) return false;

  for (const MediaEntry& entry : directory) {
    if (entry.dwSize > source.Remaining() || entry.dwSize > kMaxBlockSize) return false;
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

// Reads from an opened source into a document of its own, which replaces this one only when the
// whole book has been read: a refused book changes nothing, and nothing of the previous book (its
// background pictures above all) survives into the new one.
template <class P>
int ReadBookFrom(BasicBookDocument<P>& doc, BookDataSource& source, LPCWSTR path,
                 std::vector<UnreadPicture>* pUnread, std::vector<PendingCopy>* pPending) {
  WorkingCopies copies(pPending);
  std::vector<UnreadPicture> unread;
  int nOutcome = 0;
  try {
    BasicBookDocument<P> fresh;
    TakeLayout(doc, fresh);
    if (ReadContainer(fresh, source, GetBookHost().GetScale(), copies, unread)) {
      GiveEverySectionAPage(fresh);
      fresh.strPath = path;
      fresh.bModified = 0;
      fresh.bBusy = doc.bBusy;
      static_assert(std::is_nothrow_move_assignable<BasicBookDocument<P>>::value,
                    "a document read whole replaces the previous one without failing");
      doc = std::move(fresh);
      nOutcome = 1;
    } else if (copies.Unmade()) {
      nOutcome = kBookWorkingCopiesUnmade;
    }
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
    nOutcome = kBookPicturesTooLarge;
  }
  if (nOutcome != 1) {
    copies.RemoveAll();
    return nOutcome;
  }
  if (pUnread) *pUnread = std::move(unread);
  return 1;
}

// Runs a reading of a book: memory running short anywhere in it refuses the book as one too
// large, never more.
template <class Read>
int RefusedWhenMemoryRunsShort(const Read& read) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
    return kBookPicturesTooLarge;
  }
}

}  // namespace BookFileReading

template <class P>
int ReadBookFile(BasicBookDocument<P>& doc, LPCWSTR path, std::vector<UnreadPicture>* pUnread) {
  return BookFileReading::RefusedWhenMemoryRunsShort([&] {
    BookDataSource source;
    if (!source.Open(path)) return 0;
    return BookFileReading::ReadBookFrom(doc, source, path, pUnread, nullptr);
  });
}
