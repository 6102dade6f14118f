/*
 * Rewrites a PE program with one resource added or replaced. Load reads the whole program into
 * memory, has ReadHeaders and ReadLayout check that its layout permits the move, and parses the
 * resource section into m_tree. Save relies on the offsets recorded there, so it needs a Load that
 * returned TRUE. It puts the resource into a copy of the tree, lets NewHeaders adjust the headers,
 * then streams headers, resource directories, the resource's data, padding and the old remainder
 * through ChecksummedFile. The checksum goes in last, when the other bytes have been counted.
 */
#include "book/ProgramResourceWriter.h"

#include "book/ImageChecksum.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace {

// A program larger than this (one that already carries a book, say) is left to the platform.
constexpr ULONGLONG kMaxProgramSize = 64ull << 20;
// File offsets, sizes and RVAs in the headers are 32-bit fields, so neither the file nor its image
// may grow past this.
constexpr ULONGLONG kMaxImageSize = 0xFFFFFFFFull;
constexpr size_t kPieceSize = 256 * 1024;

// Header fields at the same offset in the 32-bit and the 64-bit optional header.
static_assert(offsetof(IMAGE_OPTIONAL_HEADER32, SectionAlignment) ==
                  offsetof(IMAGE_OPTIONAL_HEADER64, SectionAlignment) &&
              offsetof(IMAGE_OPTIONAL_HEADER32, FileAlignment) ==
                  offsetof(IMAGE_OPTIONAL_HEADER64, FileAlignment) &&
              offsetof(IMAGE_OPTIONAL_HEADER32, SizeOfInitializedData) ==
                  offsetof(IMAGE_OPTIONAL_HEADER64, SizeOfInitializedData) &&
              offsetof(IMAGE_OPTIONAL_HEADER32, SizeOfImage) ==
                  offsetof(IMAGE_OPTIONAL_HEADER64, SizeOfImage) &&
              offsetof(IMAGE_OPTIONAL_HEADER32, CheckSum) ==
                  offsetof(IMAGE_OPTIONAL_HEADER64, CheckSum),
              "shared optional header fields");
// Both sizes serve as strides when SectionOffset and DirectoryOffset compute places in the file.
static_assert(sizeof(IMAGE_SECTION_HEADER) == 40 && sizeof(IMAGE_DATA_DIRECTORY) == 8,
              "PE/COFF record sizes");

// Copies instead of casting a pointer, since an offset taken from the file need not be aligned for
// T. It checks no bounds: callers establish them with Holds first.
template <typename T>
T Get(const std::vector<BYTE>& bytes, size_t offset) {
  T value;
  memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

template <typename T>
void Put(std::vector<BYTE>& bytes, size_t offset, const T& value) {
  memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Subtracts instead of adding offset and size, so huge values from a malformed file cannot wrap.
// With 100 bytes, offset 90 and size 20 fail because 20 > 10.
bool Holds(const std::vector<BYTE>& bytes, ULONGLONG offset, ULONGLONG size) {
  return offset <= bytes.size() && size <= bytes.size() - offset;
}

// Works in 64 bits, so rounding up a value near 4 GB does not wrap. 0x1234 aligned to 0x200 gives
// 0x1400; the alignment must not be zero.
ULONGLONG AlignUp(ULONGLONG n, DWORD alignment) { return (n + alignment - 1) / alignment * alignment; }

// True for powers of two only. Zero is refused because AlignUp divides by the alignment.
bool IsAlignment(DWORD n) { return n && !(n & (n - 1)); }

// Where the resource section starts in the written file: on a page of its own, so the system
// maps the book's bytes from the file as they are touched. Off a page boundary, Wine reads the
// whole section into fresh memory before the program's first instruction: a book of photos then
// costs its size in memory and the time to fill it before the e-book can show anything.
constexpr DWORD kMappedPage = 0x1000;

// The written program: its bytes pass through its checksum as they are written, and are counted.
class ChecksummedFile : public CFile {
 public:
  void Write(const void* pData, UINT nSize) override {
    if (!nSize) return;
    m_checksum.Add(static_cast<const BYTE*>(pData), nSize);
    CFile::Write(pData, nSize);
    // Counted after the base class has written, so a write that throws is not counted.
    m_nWritten += nSize;
  }
  DWORD Checksum() const { return m_checksum.Finish(); }
  ULONGLONG Written() const { return m_nWritten; }

 private:
  ImageChecksum m_checksum;
  ULONGLONG m_nWritten = 0;
};

// Copies `cbData` bytes of the data file to the output piece by piece; false when it runs short.
bool CopyData(CFile& data, DWORD cbData, CFile& out) {
  // A small resource gets a buffer of just its size. With cbData 0 the buffer is empty and the
  // loop never runs.
  std::vector<BYTE> piece(std::min<size_t>(cbData, kPieceSize));
  while (cbData > 0) {
    const UINT n = static_cast<UINT>(std::min<size_t>(cbData, piece.size()));
    if (data.Read(piece.data(), n) != n) return false;
    out.Write(piece.data(), n);
    cbData -= n;
  }
  return true;
}

}  // namespace

BOOL ProgramResourceWriter::Load(LPCWSTR pszProgram) {
  m_file.clear();
  CFile file;
  if (!file.Open(pszProgram, CFile::modeRead | CFile::shareDenyWrite)) return FALSE;
  try {
    const ULONGLONG nLength = file.GetLength();
    // Tested before the resize, which bounds the memory taken and keeps the cast to UINT below
    // lossless.
    if (nLength > kMaxProgramSize) return FALSE;
    m_file.resize(static_cast<size_t>(nLength));
    if (file.Read(m_file.data(), static_cast<UINT>(nLength)) != nLength) return FALSE;
    // The file is closed before Save can run, so the same path can be opened for writing later.
    file.Close();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  return ReadLayout();
}

IMAGE_SECTION_HEADER ProgramResourceWriter::Section(size_t i) const {
  return Get<IMAGE_SECTION_HEADER>(m_file, SectionOffset(i));
}

size_t ProgramResourceWriter::SectionOffset(size_t i) const {
  return m_nSectionTable + i * sizeof(IMAGE_SECTION_HEADER);
}

// An index beyond the program's directory count yields zeros, so callers treat a missing directory
// like an empty one.
IMAGE_DATA_DIRECTORY ProgramResourceWriter::Directory(DWORD dwIndex) const {
  IMAGE_DATA_DIRECTORY directory = {};
  if (dwIndex < m_dwDirectoryCount)
    directory = Get<IMAGE_DATA_DIRECTORY>(m_file, DirectoryOffset(dwIndex));
  return directory;
}

size_t ProgramResourceWriter::DirectoryOffset(DWORD dwIndex) const {
  return m_nDataDirectories + dwIndex * sizeof(IMAGE_DATA_DIRECTORY);
}

// Follows the DOS header to the NT signature, file header and optional header, checking that each
// lies within the file before reading it, and records the offsets the other methods work from.
bool ProgramResourceWriter::ReadHeaders() {
  if (!Holds(m_file, 0, sizeof(IMAGE_DOS_HEADER)) ||
      Get<WORD>(m_file, 0) != IMAGE_DOS_SIGNATURE)
    return false;
  // e_lfanew is signed; a negative value turns into a huge size_t, which the Holds test below
  // refuses.
  const size_t nNt = Get<LONG>(m_file, offsetof(IMAGE_DOS_HEADER, e_lfanew));
  // The extra WORD is the optional header's magic, which the switch reads before the size of that
  // header has been checked.
  if (!Holds(m_file, nNt, sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER) + sizeof(WORD)) ||
      Get<DWORD>(m_file, nNt) != IMAGE_NT_SIGNATURE)
    return false;
  const IMAGE_FILE_HEADER file = Get<IMAGE_FILE_HEADER>(m_file, nNt + sizeof(DWORD));
  m_nOptionalHeader = nNt + sizeof(DWORD) + sizeof(IMAGE_FILE_HEADER);
  m_nSymbolTablePointer =
      nNt + sizeof(DWORD) + offsetof(IMAGE_FILE_HEADER, PointerToSymbolTable);
  size_t nCount = 0, nDirectories = 0;
  // The two formats place the directory count and the directories differently: at 92 and 96 in the
  // 32-bit header, at 108 and 112 in the 64-bit one.
  switch (Get<WORD>(m_file, m_nOptionalHeader)) {
    case IMAGE_NT_OPTIONAL_HDR32_MAGIC:
      nCount = offsetof(IMAGE_OPTIONAL_HEADER32, NumberOfRvaAndSizes);
      nDirectories = offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory);
      break;
    case IMAGE_NT_OPTIONAL_HDR64_MAGIC:
      nCount = offsetof(IMAGE_OPTIONAL_HEADER64, NumberOfRvaAndSizes);
      nDirectories = offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory);
      break;
    default:
      return false;
  }
  // The header must reach at least to its directories; otherwise the subtraction in the count
  // check below would wrap.
  if (file.SizeOfOptionalHeader < nDirectories ||
      !Holds(m_file, m_nOptionalHeader, file.SizeOfOptionalHeader))
    return false;
  m_dwDirectoryCount = Get<DWORD>(m_file, m_nOptionalHeader + nCount);
  m_nDataDirectories = m_nOptionalHeader + nDirectories;
  // The table must include the resource entry and fit inside the optional header. A 64-bit header
  // of 240 bytes has room for (240 - 112) / 8 = 16 directories.
  if (m_dwDirectoryCount <= IMAGE_DIRECTORY_ENTRY_RESOURCE ||
      m_dwDirectoryCount > (file.SizeOfOptionalHeader - nDirectories) / sizeof(IMAGE_DATA_DIRECTORY))
    return false;
  m_dwSectionAlignment = Get<DWORD>(
      m_file, m_nOptionalHeader + offsetof(IMAGE_OPTIONAL_HEADER32, SectionAlignment));
  m_dwFileAlignment =
      Get<DWORD>(m_file, m_nOptionalHeader + offsetof(IMAGE_OPTIONAL_HEADER32, FileAlignment));
  // The section table starts where the header's declared size ends, which need not be the size of
  // the structure.
  m_nSectionTable = m_nOptionalHeader + file.SizeOfOptionalHeader;
  m_nSectionCount = file.NumberOfSections;
  return IsAlignment(m_dwSectionAlignment) && IsAlignment(m_dwFileAlignment) &&
         Holds(m_file, m_nSectionTable, m_nSectionCount * sizeof(IMAGE_SECTION_HEADER));
}

// The resource section must begin with the tree; every section behind it must be one the
// program does not use while it runs, and no data directory but the base relocations may point
// into them, so they can move.
bool ProgramResourceWriter::ReadLayout() {
  if (!ReadHeaders()) return false;
  const IMAGE_DATA_DIRECTORY resources = Directory(IMAGE_DIRECTORY_ENTRY_RESOURCE);
  // The count stands for "not found yet". It also keeps the discardable test in the loop false
  // until the resource section has been met.
  m_nResourceSection = m_nSectionCount;
  DWORD dwPreviousVa = 0;
  for (size_t i = 0; i < m_nSectionCount; ++i) {
    const IMAGE_SECTION_HEADER section = Section(i);
    // Ascending addresses guarantee that sections later in the table also lie later in memory. The
    // range test lets the rest of the class index m_file by raw offsets without checking again.
    if (section.VirtualAddress < dwPreviousVa ||
        !Holds(m_file, section.PointerToRawData, section.SizeOfRawData))
      return false;
    dwPreviousVa = section.VirtualAddress;
    // Only a directory at the very start of a section matches, because offsets inside the tree
    // count from there. The first test keeps an absent directory from matching a section at
    // address 0.
    if (resources.VirtualAddress && section.VirtualAddress == resources.VirtualAddress)
      m_nResourceSection = i;
    if (m_nResourceSection < i && !(section.Characteristics & IMAGE_SCN_MEM_DISCARDABLE))
      return false;
  }
  if (m_nResourceSection == m_nSectionCount) return false;
  const IMAGE_SECTION_HEADER rsrc = Section(m_nResourceSection);
  // NewHeaders copies all bytes before the resource section as one block and patches the section
  // table in it, so the table has to end before that section's data.
  if (rsrc.SizeOfRawData == 0 || rsrc.PointerToRawData % m_dwFileAlignment ||
      SectionOffset(m_nSectionCount) > rsrc.PointerToRawData)
    return false;
  for (size_t i = m_nResourceSection + 1; i < m_nSectionCount; ++i) {
    const IMAGE_SECTION_HEADER later = Section(i);
    // Later sections must also lie behind the resources in the file, since Save moves everything
    // after them as one block. A section without raw data has no bytes to move.
    if (later.SizeOfRawData && later.PointerToRawData < rsrc.PointerToRawData + rsrc.SizeOfRawData)
      return false;
  }
  for (DWORD d = 0; d < m_dwDirectoryCount; ++d) {
    const IMAGE_DATA_DIRECTORY directory = Directory(d);
    if (d == IMAGE_DIRECTORY_ENTRY_RESOURCE || !directory.VirtualAddress) continue;
    if (d == IMAGE_DIRECTORY_ENTRY_SECURITY) return false;  // a signature covers the old bytes
    // With resources at 0x5000 and 0x800 raw bytes, a directory at 0x5400 lies among them and is
    // refused; one at 0x6000 would move, which only base relocations may do.
    const bool bMoves = directory.VirtualAddress >= rsrc.VirtualAddress;
    const bool bInResources =
        bMoves && directory.VirtualAddress - rsrc.VirtualAddress < rsrc.SizeOfRawData;
    if (bInResources || (bMoves && d != IMAGE_DIRECTORY_ENTRY_BASERELOC)) return false;
  }
  // The tree keeps pointers into m_file for the existing resources, so m_file must not change
  // while m_tree is in use.
  return m_tree.Read(m_file.data() + rsrc.PointerToRawData, rsrc.SizeOfRawData,
                     [this](DWORD dwRva, DWORD dwSize) { return ProgramBytes(dwRva, dwSize); });
}

const BYTE* ProgramResourceWriter::ProgramBytes(DWORD dwRva, DWORD dwSize) const {
  for (size_t i = 0; i < m_nSectionCount; ++i) {
    const IMAGE_SECTION_HEADER section = Section(i);
    // Wraps when the RVA lies before the section, but the first test below then rejects the
    // section. For a section at 0x5000 with 0x800 raw bytes, 0x100 bytes at 0x5700 just fit and
    // 0x101 do not.
    const ULONGLONG nInto = static_cast<ULONGLONG>(dwRva) - section.VirtualAddress;
    if (dwRva >= section.VirtualAddress && nInto <= section.SizeOfRawData &&
        dwSize <= section.SizeOfRawData - nInto)
      return m_file.data() + section.PointerToRawData + nInto;
  }
  return nullptr;
}

// The headers and the sections before the resource section, with the resource section grown to
// its new size and everything behind it moved up.
bool ProgramResourceWriter::NewHeaders(ULONGLONG nSectionSize, std::vector<BYTE>& headers) const {
  const IMAGE_SECTION_HEADER rsrc = Section(m_nResourceSection);
  const ULONGLONG nRawSize = AlignUp(nSectionSize, m_dwFileAlignment);
  const ULONGLONG nOldRawEnd = static_cast<ULONGLONG>(rsrc.PointerToRawData) + rsrc.SizeOfRawData;
  // The old end in memory is where the next section begins or, for the last section, its own end
  // rounded up to the section alignment.
  const ULONGLONG nOldVaEnd =
      m_nResourceSection + 1 < m_nSectionCount
          ? Section(m_nResourceSection + 1).VirtualAddress
          : AlignUp(static_cast<ULONGLONG>(rsrc.VirtualAddress) + rsrc.Misc.VirtualSize,
                    m_dwSectionAlignment);
  const ULONGLONG nNewVaEnd = AlignUp(rsrc.VirtualAddress + nSectionSize, m_dwSectionAlignment);
  const ULONGLONG nNewStart = AlignUp(rsrc.PointerToRawData, kMappedPage);
  // Unsigned differences: adding them wraps to the right value.
  const DWORD dwRawDelta =
      static_cast<DWORD>(nNewStart + nRawSize - rsrc.PointerToRawData - rsrc.SizeOfRawData);
  // With resources at 0x5000, a next section at 0x6000 and a new size of 0x2345, the new end is
  // 0x8000 and later sections move by 0x2000. A shrinking section gives a wrapped, in effect
  // negative, delta.
  const DWORD dwVaDelta = static_cast<DWORD>(nNewVaEnd - nOldVaEnd);

  headers.assign(m_file.begin(), m_file.begin() + rsrc.PointerToRawData);
  // Fills the gap up to the page boundary with zeros: resources that began at 0x1A00 now begin at
  // 0x2000.
  headers.resize(static_cast<size_t>(nNewStart));
  IMAGE_SECTION_HEADER grown = rsrc;
  grown.PointerToRawData = static_cast<DWORD>(nNewStart);
  // The virtual size is exact, while the raw size includes the padding Save writes after the data.
  grown.Misc.VirtualSize = static_cast<DWORD>(nSectionSize);
  grown.SizeOfRawData = static_cast<DWORD>(nRawSize);
  Put(headers, SectionOffset(m_nResourceSection), grown);
  ULONGLONG nImageEnd = nNewVaEnd;
  for (size_t i = m_nResourceSection + 1; i < m_nSectionCount; ++i) {
    IMAGE_SECTION_HEADER later = Section(i);
    later.VirtualAddress += dwVaDelta;
    if (later.SizeOfRawData) later.PointerToRawData += dwRawDelta;
    Put(headers, SectionOffset(i), later);
    // Sections ascend in memory, so the value left by the last one is the end of the image.
    nImageEnd = AlignUp(static_cast<ULONGLONG>(later.VirtualAddress) + later.Misc.VirtualSize,
                        m_dwSectionAlignment);
  }
  // Checked in 64 bits, because the casts above may already have cut a value; the caller discards
  // the headers on false. The file bound still counts the old resources, so it errs towards
  // refusing.
  if (nRawSize > kMaxImageSize || nImageEnd > kMaxImageSize ||
      m_file.size() + kMappedPage + nRawSize > kMaxImageSize)
    return false;

  const auto add = [&](size_t offset, DWORD dwDelta) {
    Put(headers, offset, Get<DWORD>(headers, offset) + dwDelta);
  };
  Put(headers, m_nOptionalHeader + offsetof(IMAGE_OPTIONAL_HEADER32, SizeOfImage),
      static_cast<DWORD>(nImageEnd));
  // The unsigned difference wraps when the section shrinks, and the addition then lowers the total
  // as intended.
  add(m_nOptionalHeader + offsetof(IMAGE_OPTIONAL_HEADER32, SizeOfInitializedData),
      static_cast<DWORD>(nRawSize - rsrc.SizeOfRawData));
  // The field has to be zero while the file is summed; Save writes the real value afterwards.
  Put(headers, m_nOptionalHeader + offsetof(IMAGE_OPTIONAL_HEADER32, CheckSum), DWORD(0));
  // Changes only the size, the second DWORD of the entry: the resource section keeps its address
  // in memory.
  Put(headers, DirectoryOffset(IMAGE_DIRECTORY_ENTRY_RESOURCE) + sizeof(DWORD),
      static_cast<DWORD>(nSectionSize));
  const IMAGE_DATA_DIRECTORY relocations = Directory(IMAGE_DIRECTORY_ENTRY_BASERELOC);
  // The count is tested because Directory answers zeros for a missing entry, whereas writing one
  // would land outside the table.
  if (m_dwDirectoryCount > IMAGE_DIRECTORY_ENTRY_BASERELOC &&
      relocations.VirtualAddress >= rsrc.VirtualAddress)
    add(DirectoryOffset(IMAGE_DIRECTORY_ENTRY_BASERELOC), dwVaDelta);
  // This is a file offset, so it moves only when the symbols lie behind the old resources. Zero,
  // meaning no symbols, stays zero.
  if (Get<DWORD>(headers, m_nSymbolTablePointer) >= nOldRawEnd)
    add(m_nSymbolTablePointer, dwRawDelta);
  return true;
}

// Copies from the data file's current position; a file that ends early makes the lambda, and with
// it the whole save, return FALSE.
BOOL ProgramResourceWriter::Save(LPCWSTR pszPath, WORD wType, WORD wName, WORD wLanguage,
                                 CFile& data, DWORD cbData) const {
  return Save(pszPath, wType, wName, wLanguage, cbData,
              [&](CFile& out) { return CopyData(data, cbData, out) ? TRUE : FALSE; });
}

BOOL ProgramResourceWriter::Save(LPCWSTR pszPath, WORD wType, WORD wName, WORD wLanguage,
                                 DWORD cbData, const std::function<BOOL(CFile&)>& writeData) const {
  try {
    // Working on a copy keeps the loaded tree unchanged, so one Load can serve several saves.
    ResourceTree tree = m_tree;
    tree.PutTrailing(wType, wName, wLanguage, cbData);
    const IMAGE_SECTION_HEADER rsrc = Section(m_nResourceSection);
    const std::vector<BYTE> section = tree.Layout(rsrc.VirtualAddress);
    // Layout leaves out the new resource's data, which follows directly after its bytes, so both
    // sizes make up the section.
    const ULONGLONG nSectionSize = section.size() + static_cast<ULONGLONG>(cbData);
    std::vector<BYTE> headers;
    if (!NewHeaders(nSectionSize, headers)) return FALSE;

    ChecksummedFile out;
    // Opened only after the headers have been accepted, so a refused layout leaves an existing
    // file at the path untouched. From here on a failure leaves it incomplete.
    if (!out.Open(pszPath, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    out.Write(headers.data(), static_cast<UINT>(headers.size()));
    out.Write(section.data(), static_cast<UINT>(section.size()));
    // The data's bytes, each written once and in order: the checksum counts every byte written.
    const ULONGLONG nDataStart = out.Written();
    // The count catches too few or too many bytes; the position catches a writer that moved the
    // file pointer afterwards.
    if (!writeData(out) || out.Written() != nDataStart + cbData ||
        out.GetPosition() != nDataStart + cbData)
      return FALSE;
    // Fills the section up to the file alignment: 0x2345 bytes at alignment 0x200 need 0xBB more.
    const std::vector<BYTE> padding(
        static_cast<size_t>(AlignUp(nSectionSize, m_dwFileAlignment) - nSectionSize));
    out.Write(padding.data(), static_cast<UINT>(padding.size()));
    // The remainder is everything behind the old resources, including bytes after the last
    // section. It shifts as a whole, by the delta NewHeaders gave the raw pointers.
    const size_t nRest = rsrc.PointerToRawData + rsrc.SizeOfRawData;
    out.Write(m_file.data() + nRest, static_cast<UINT>(m_file.size() - nRest));
    // A program without a checksum keeps none.
    const size_t nChecksum = m_nOptionalHeader + offsetof(IMAGE_OPTIONAL_HEADER32, CheckSum);
    if (Get<DWORD>(m_file, nChecksum)) {
      const DWORD dwChecksum = out.Checksum();
      out.Seek(static_cast<LONGLONG>(nChecksum), CFile::begin);
      // Calls the base class directly, so the checksum's own bytes are neither summed nor counted.
      out.CFile::Write(&dwChecksum, sizeof(dwChecksum));
    }
    // Closed inside the try, so an exception raised while closing also ends in FALSE.
    out.Close();
    return TRUE;
  } catch (CException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  return FALSE;
}
