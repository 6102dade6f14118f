/*
 * Loads a program file into memory and answers questions from its bytes alone. The string
 * ReadWholeFile returns is the image the other two functions search. ImportedLibraries follows the
 * headers to the import directory and turns each relative virtual address into a file offset
 * through Sections, while ReadAt checks every structure read against the end of the bytes.
 */
#include "tests/e2e/ProgramFile.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>

std::string ReadWholeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string bytes(GetFileSize(file, nullptr), '\0');
  // Stays 0 when nothing is read, so the resize at the end then gives an empty string.
  DWORD got = 0;
  if (!bytes.empty()) ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr);
  CloseHandle(file);
  bytes.resize(got);
  return bytes;
}

namespace {

// Reads a T at `offset`; false when it lies outside the bytes.
template <class T>
bool ReadAt(const std::string& bytes, size_t offset, T* out) {
  // The offset is compared first so that the subtraction cannot wrap. With 100 bytes and a 4-byte
  // T, offset 96 passes and 97 fails.
  if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
  std::memcpy(out, bytes.data() + offset, sizeof(T));
  return true;
}

// Holds the image by reference, so the image must outlive it; `table` is the file offset of the
// first section header.
struct Sections {
  const std::string& image;
  size_t table;
  WORD count;
  // The file offset of a relative virtual address; 0 when no section holds it.
  size_t OffsetOf(DWORD rva) const {
    for (WORD i = 0; i < count; ++i) {
      IMAGE_SECTION_HEADER section;
      if (!ReadAt(image, table + i * sizeof(section), &section)) return 0;
      // Either size may be the larger: raw data is padded to the file alignment, and the virtual
      // size also counts zero-filled memory.
      const DWORD size = std::max(section.Misc.VirtualSize, section.SizeOfRawData);
      // With VirtualAddress 0x2000 and PointerToRawData 0x600, rva 0x2010 gives 0x610.
      if (rva >= section.VirtualAddress && rva < section.VirtualAddress + size)
        return rva - section.VirtualAddress + section.PointerToRawData;
    }
    return 0;
  }
};

}  // namespace

std::vector<std::string> ImportedLibraries(const std::string& image) {
  std::vector<std::string> names;
  IMAGE_DOS_HEADER dos;
  DWORD signature = 0;
  IMAGE_FILE_HEADER header;
  WORD magic = 0;
  // The order matters: e_lfanew is valid only once the DOS header has been read. The 4 skips the
  // signature, and the magic is the first field of the optional header.
  if (!ReadAt(image, 0, &dos) || !ReadAt(image, dos.e_lfanew, &signature) ||
      signature != IMAGE_NT_SIGNATURE || !ReadAt(image, dos.e_lfanew + 4, &header) ||
      !ReadAt(image, dos.e_lfanew + 4 + sizeof(header), &magic))
    return names;
  const size_t optional = dos.e_lfanew + 4 + sizeof(header);
  IMAGE_DATA_DIRECTORY imports = {};
  // The data directories start at different offsets in the 64-bit and 32-bit optional headers; a
  // magic other than the 64-bit one is read with the 32-bit layout.
  const bool read = magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC
      ? ReadAt(image, optional + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory) +
                   IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof(imports), &imports)
      : ReadAt(image, optional + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory) +
                   IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof(imports), &imports);
  if (!read) return names;
  const Sections sections{image, optional + header.SizeOfOptionalHeader, header.NumberOfSections};
  size_t at = sections.OffsetOf(imports.VirtualAddress);
  IMAGE_IMPORT_DESCRIPTOR descriptor;
  // The descriptor array carries no count; an entry whose Name is 0 ends it.
  for (; at && ReadAt(image, at, &descriptor) && descriptor.Name; at += sizeof(descriptor)) {
    const size_t name = sections.OffsetOf(descriptor.Name);
    if (!name) break;
    std::string text(image.c_str() + name);
    // std::tolower is undefined for negative values, hence the cast to unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    names.push_back(text);
  }
  return names;
}

bool HoldsWideText(const std::string& image, const wchar_t* text) {
  // The length leaves out the terminator, so the text is also found inside a longer string.
  const std::string wide(reinterpret_cast<const char*>(text), wcslen(text) * sizeof(wchar_t));
  return image.find(wide) != std::string::npos;
}
