// The programs as they ship: marked as able to use addresses above 2 GB, and carrying no symbols
// or debug information (the build keeps those apart).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct PeHeaders {
  bool bRead = false;
  IMAGE_FILE_HEADER file = {};
  std::vector<std::string> sectionNames;
};

// The file header and the section names (long names stay in their "/offset" form).
PeHeaders ReadPeHeaders(const std::wstring& path) {
  PeHeaders pe;
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return pe;
  std::vector<BYTE> head(64 * 1024);
  DWORD read = 0;
  const BOOL ok = ::ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &read, nullptr);
  ::CloseHandle(file);
  if (!ok || read < sizeof(IMAGE_DOS_HEADER)) return pe;
  IMAGE_DOS_HEADER dos;
  memcpy(&dos, head.data(), sizeof dos);
  const size_t at = static_cast<size_t>(dos.e_lfanew);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || at + 4 + sizeof(IMAGE_FILE_HEADER) > read) return pe;
  memcpy(&pe.file, head.data() + at + 4, sizeof pe.file);
  const size_t sections = at + 4 + sizeof(IMAGE_FILE_HEADER) + pe.file.SizeOfOptionalHeader;
  if (sections + pe.file.NumberOfSections * sizeof(IMAGE_SECTION_HEADER) > read) return pe;
  for (WORD i = 0; i < pe.file.NumberOfSections; ++i) {
    IMAGE_SECTION_HEADER section;
    memcpy(&section, head.data() + sections + i * sizeof section, sizeof section);
    pe.sectionNames.emplace_back(reinterpret_cast<const char*>(section.Name),
                                 strnlen(reinterpret_cast<const char*>(section.Name), IMAGE_SIZEOF_SHORT_NAME));
  }
  pe.bRead = true;
  return pe;
}

TEST(ShippedProgramsTest, AreLargeAddressAwareAndCarryNoSymbols) {
  for (const wchar_t* name : {L"Pagora.exe", L"PagoraReader.exe", L"PagoraViewer.exe"}) {
    SCOPED_TRACE(testing::Message() << std::string(name, name + wcslen(name)));
    const PeHeaders pe = ReadPeHeaders(std::wstring(SHIPPED_DIR L"\\") + name);
    ASSERT_TRUE(pe.bRead);
    EXPECT_TRUE(pe.file.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
    EXPECT_EQ(0u, pe.file.NumberOfSymbols);
    EXPECT_EQ(0u, pe.file.PointerToSymbolTable);
    // Debug sections have long names, which only a symbol table's string table could hold.
    for (const std::string& section : pe.sectionNames) EXPECT_NE('/', section[0]) << section;
  }
}

}  // namespace
