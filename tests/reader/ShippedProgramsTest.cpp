// The programs as they ship: marked as able to use addresses above 2 GB, and carrying no symbols
// or debug information (the build keeps those apart).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// bRead turns true only after the last section name is stored, so a caller can tell an unreadable
// image from one whose header fields are really zero.
struct PeHeaders {
  bool bRead = false;
  IMAGE_FILE_HEADER file = {};
  std::vector<std::string> sectionNames;
};

std::vector<BYTE> ReadWholeFile(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<BYTE> bytes(::GetFileSize(file, nullptr));
  DWORD read = 0;
  // A failed read counts as zero bytes, so the resize below returns an empty vector, the same
  // result as a file that cannot be opened.
  if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
  ::CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

// A section name as the image gives it: eight bytes, or "/offset" into the string table that
// follows the symbol table.
std::string SectionName(const std::vector<BYTE>& image, const IMAGE_FILE_HEADER& file, const BYTE* name) {
  // A name that fills all eight bytes has no terminator, so the length has to be bounded.
  std::string text(reinterpret_cast<const char*>(name), strnlen(reinterpret_cast<const char*>(name), IMAGE_SIZEOF_SHORT_NAME));
  if (text.empty() || text[0] != '/') return text;
  // The offset counts from the start of the string table. With the symbol table at 1000, two
  // symbols of 18 bytes and the name "/4", the text is at 1000 + 36 + 4 = 1040.
  const size_t at = file.PointerToSymbolTable + size_t{file.NumberOfSymbols} * IMAGE_SIZEOF_SYMBOL +
                    static_cast<size_t>(atoi(text.c_str() + 1));
  // An offset past the end of the image leaves the raw "/offset" text as the name.
  if (at >= image.size()) return text;
  return std::string(reinterpret_cast<const char*>(image.data() + at), strnlen(reinterpret_cast<const char*>(image.data() + at), image.size() - at));
}

// The file header and the section names.
PeHeaders ReadPeHeaders(const std::wstring& path) {
  PeHeaders pe;
  const std::vector<BYTE> image = ReadWholeFile(path);
  IMAGE_DOS_HEADER dos;
  if (image.size() < sizeof dos) return pe;
  memcpy(&dos, image.data(), sizeof dos);
  const size_t at = static_cast<size_t>(dos.e_lfanew);
  // The 4 is the length of the PE signature, which stands between e_lfanew and the file header.
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || at + 4 + sizeof(IMAGE_FILE_HEADER) > image.size()) return pe;
  memcpy(&pe.file, image.data() + at + 4, sizeof pe.file);
  // The optional header differs in size between 32-bit and 64-bit images, so the section table is
  // found through the size the file header gives.
  const size_t sections = at + 4 + sizeof(IMAGE_FILE_HEADER) + pe.file.SizeOfOptionalHeader;
  // Checking the whole table once lets the loop copy each header without a test of its own.
  if (sections + pe.file.NumberOfSections * sizeof(IMAGE_SECTION_HEADER) > image.size()) return pe;
  for (WORD i = 0; i < pe.file.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section;
    memcpy(&section, image.data() + sections + i * sizeof section, sizeof section);
    pe.sectionNames.push_back(SectionName(image, pe.file, section.Name));
  }
  pe.bRead = true;
  return pe;
}

TEST(ShippedProgramsTest, AreLargeAddressAwareAndCarryNoSymbols) {
  for (const wchar_t* name : {L"Pagora.exe", L"PagoraReader.exe", L"PagoraViewer.exe"}) {
    SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
    const PeHeaders pe = ReadPeHeaders(std::wstring(SHIPPED_DIR L"\\") + name);
    // Without this stop, a missing program would pass the symbol and section checks below on its
    // zeroed header and empty list.
    ASSERT_TRUE(pe.bRead);
    EXPECT_TRUE(pe.file.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
    EXPECT_EQ(0u, pe.file.NumberOfSymbols);
    // rfind with position 0 matches only at the start, so it finds any name beginning with .debug.
    // One such as .debug_info is longer than eight bytes and is seen only because SectionName
    // resolves it.
    for (const std::string& section : pe.sectionNames) EXPECT_NE(0u, section.rfind(".debug", 0)) << section;
  }
}

}  // namespace
