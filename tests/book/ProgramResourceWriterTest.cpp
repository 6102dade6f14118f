// Putting the book into a copy of a reader program by writing the program anew: the resource
// table must be the one the platform's resource update leaves, the program must still run and
// carry a valid checksum, and what cannot be rebuilt this way is refused without harm.
#include <gtest/gtest.h>

#include "book/BookStorage.h"
#include "book/ProgramResourceWriter.h"
#include "tests/book/SampleBooks.h"
#include "tests/book/ScratchFolder.h"

#include <imagehlp.h>

#include <functional>
#include <map>
#include <tuple>

namespace {

const WORD kLanguage = 1033;

// Every resource of a program: (type, name, language) to its bytes, names as "#n" or text.
typedef std::map<std::tuple<std::wstring, std::wstring, WORD>, std::vector<BYTE>> ResourceTable;

std::wstring KeyText(LPCWSTR key) {
  return IS_INTRESOURCE(key) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(key))
                             : std::wstring(key);
}

BOOL CALLBACK AddLanguage(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language,
                          LONG_PTR param) {
  ResourceTable& table = *reinterpret_cast<ResourceTable*>(param);
  HRSRC resource = FindResourceExW(module, type, name, language);
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
  table[{KeyText(type), KeyText(name), language}] =
      std::vector<BYTE>(data, data + SizeofResource(module, resource));
  return TRUE;
}

BOOL CALLBACK AddName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
  return EnumResourceLanguagesW(module, type, name, AddLanguage, param);
}

BOOL CALLBACK AddType(HMODULE module, LPWSTR type, LONG_PTR param) {
  return EnumResourceNamesW(module, type, AddName, param);
}

ResourceTable ResourcesOf(const std::wstring& program) {
  ResourceTable table;
  HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return table;
  EnumResourceTypesW(module, AddType, reinterpret_cast<LONG_PTR>(&table));
  FreeLibrary(module);
  return table;
}

bool PutWithPlatform(const std::wstring& program, WORD wName, std::vector<BYTE> data) {
  HANDLE hUpdate = BeginUpdateResourceW(program.c_str(), FALSE);
  return hUpdate &&
         UpdateResourceW(hUpdate, RT_RCDATA, MAKEINTRESOURCEW(wName), kLanguage, data.data(),
                         static_cast<DWORD>(data.size())) &&
         EndUpdateResourceW(hUpdate, FALSE);
}

bool PutWithWriter(const std::wstring& program, WORD wName, const std::wstring& dataPath) {
  ProgramResourceWriter writer;
  CFile data;
  if (!writer.Load(program.c_str()) || !data.Open(dataPath.c_str(), CFile::modeRead)) return false;
  return writer.Save(program.c_str(), 10, wName, kLanguage, data,
                     static_cast<DWORD>(data.GetLength()));
}

// The checksum in the program's header is the one the platform computes for the file.
bool ChecksumIsValid(const std::wstring& program) {
  DWORD dwHeader = 0, dwComputed = 0;
  return MapFileAndCheckSumW(program.c_str(), &dwHeader, &dwComputed) == CHECKSUM_SUCCESS &&
         dwHeader == dwComputed;
}

DWORD RunProgram(const std::wstring& program) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  std::wstring command = L"\"" + program + L"\"";
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return 0xFFFFFFFF;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD dwExit = 0xFFFFFFFF;
  GetExitCodeProcess(process.hProcess, &dwExit);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return dwExit;
}

// A reader program's section header of that name, and where it lies in the file.
bool FindSection(const std::vector<BYTE>& file, const char* name, IMAGE_SECTION_HEADER& section,
                 size_t& offset) {
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      file.data() + reinterpret_cast<const IMAGE_DOS_HEADER*>(file.data())->e_lfanew);
  offset = reinterpret_cast<const BYTE*>(IMAGE_FIRST_SECTION(nt)) - file.data();
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, offset += sizeof(section)) {
    memcpy(&section, file.data() + offset, sizeof(section));
    if (strncmp(reinterpret_cast<const char*>(section.Name), name, 8) == 0) return true;
  }
  return false;
}

// Where the program's resource section starts in its file.
DWORD ResourceSectionStart(const std::wstring& program) {
  IMAGE_SECTION_HEADER rsrc = {};
  size_t offset = 0;
  return FindSection(ScratchFolder::ReadBytes(program), ".rsrc", rsrc, offset)
             ? rsrc.PointerToRawData
             : 1;
}

class ProgramResourceWriterTest : public testing::TestWithParam<const wchar_t*> {
 protected:
  std::wstring Stub() const { return std::wstring(BOOK_STUB_DIR L"\\") + GetParam(); }
  std::wstring Copy(const wchar_t* name) const {
    const std::wstring path = folder.File(name);
    CopyFileW(Stub().c_str(), path.c_str(), FALSE);
    return path;
  }
  std::wstring Data(const wchar_t* name, size_t size, int seed) const {
    const std::wstring path = folder.File(name);
    ScratchFolder::WriteBytes(path, PatternBytes(size, seed));
    return path;
  }

  ScratchFolder folder;
};

}  // namespace

// Book sizes of every alignment, and a second book put over the first.
TEST_P(ProgramResourceWriterTest, LeavesTheResourceTableOfThePlatformsUpdate) {
  for (size_t size : {size_t(1), size_t(4096), size_t(70001)}) {
    SCOPED_TRACE(size);
    const std::wstring byPlatform = Copy(L"platform.exe"), byWriter = Copy(L"writer.exe");
    const std::wstring data = Data(L"book.bin", size, 3);
    ASSERT_TRUE(PutWithPlatform(byPlatform, 129, ScratchFolder::ReadBytes(data)));
    ASSERT_TRUE(PutWithWriter(byWriter, 129, data));
    const ResourceTable table = ResourcesOf(byWriter);
    EXPECT_EQ(ResourcesOf(byPlatform), table);
    EXPECT_EQ(ResourcesOf(Stub()).size() + 1, table.size());
    EXPECT_TRUE(ChecksumIsValid(byWriter));
    EXPECT_EQ(0u, RunProgram(byWriter)) << "the program still runs";
    // The book's bytes start a page of the file, so they are mapped, never read, at start.
    EXPECT_EQ(0u, ResourceSectionStart(byWriter) % 0x1000) << ResourceSectionStart(Stub());

    const std::wstring second = Data(L"second.bin", 333, 4);
    ASSERT_TRUE(PutWithPlatform(byPlatform, 129, ScratchFolder::ReadBytes(second)));
    ASSERT_TRUE(PutWithWriter(byWriter, 129, second));
    EXPECT_EQ(ResourcesOf(byPlatform), ResourcesOf(byWriter));
    EXPECT_TRUE(ChecksumIsValid(byWriter));
  }
}

// The COFF symbol table and its strings, which debuggers read: where the header says they are.
std::vector<BYTE> SymbolTableOf(const std::vector<BYTE>& file) {
  const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
      file.data() + reinterpret_cast<const IMAGE_DOS_HEADER*>(file.data())->e_lfanew);
  const size_t at = nt->FileHeader.PointerToSymbolTable;
  const size_t strings = at + nt->FileHeader.NumberOfSymbols * size_t(IMAGE_SIZEOF_SYMBOL);
  if (!at || strings + 4 > file.size()) return {};
  DWORD dwStringsSize = 0;
  memcpy(&dwStringsSize, file.data() + strings, 4);
  if (strings + dwStringsSize > file.size()) return {};
  return std::vector<BYTE>(file.begin() + at, file.begin() + strings + dwStringsSize);
}

// The real reader program carries debugging information behind its resources: it moves up with
// its symbol table, and the resources are still those the platform's update leaves.
TEST(ProgramResourceWriter, ReaderProgramKeepsItsDebuggingInformation) {
  ScratchFolder folder;
  const std::wstring reader = std::wstring(READER_DIR L"\\PagoraReader.exe");
  const std::wstring byPlatform = folder.File(L"platform.exe"), byWriter = folder.File(L"writer.exe");
  CopyFileW(reader.c_str(), byPlatform.c_str(), FALSE);
  CopyFileW(reader.c_str(), byWriter.c_str(), FALSE);
  const std::wstring data = folder.File(L"book.bin");
  ScratchFolder::WriteBytes(data, PatternBytes(300001, 5));
  ASSERT_TRUE(PutWithPlatform(byPlatform, 129, ScratchFolder::ReadBytes(data)));
  ASSERT_TRUE(PutWithWriter(byWriter, 129, data));
  EXPECT_EQ(ResourcesOf(byPlatform), ResourcesOf(byWriter));
  EXPECT_TRUE(ChecksumIsValid(byWriter));
  EXPECT_EQ(0u, ResourceSectionStart(byWriter) % 0x1000) << ResourceSectionStart(reader);
  const std::vector<BYTE> symbols = SymbolTableOf(ScratchFolder::ReadBytes(reader));
  EXPECT_TRUE(symbols == SymbolTableOf(ScratchFolder::ReadBytes(byWriter)));
}

// Data the caller writes into the program is taken when it is exactly the size announced and
// written once, in order: anything else would leave a wrong resource or checksum.
TEST_P(ProgramResourceWriterTest, TakesDataWrittenByTheCallerOnlyAsAnnounced) {
  const std::vector<BYTE> book = PatternBytes(70001, 7);
  const DWORD cbBook = static_cast<DWORD>(book.size());
  const auto write = [&](CFile& out, size_t n) { out.Write(book.data(), static_cast<UINT>(n)); };
  struct Case { const char* name; std::function<BOOL(CFile&)> writeData; bool bTaken; };
  const Case cases[] = {
      {"exactly the book", [&](CFile& out) { write(out, book.size()); return TRUE; }, true},
      {"a byte short", [&](CFile& out) { write(out, book.size() - 1); return TRUE; }, false},
      {"a byte more",
       [&](CFile& out) {
         write(out, book.size());
         out.Write(book.data(), 1);
         return TRUE;
       },
       false},
      {"its end written again",
       [&](CFile& out) {
         write(out, book.size());
         out.Seek(-10, CFile::current);
         out.Write(book.data() + book.size() - 10, 10);
         return TRUE;
       },
       false},
      {"refused by the caller", [&](CFile& out) { write(out, book.size()); return FALSE; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring program = Copy(L"writer.exe");
    ProgramResourceWriter writer;
    ASSERT_TRUE(writer.Load(program.c_str()));
    EXPECT_EQ(c.bTaken, !!writer.Save(program.c_str(), 10, 129, kLanguage, cbBook, c.writeData));
    if (!c.bTaken) continue;
    const ResourceTable table = ResourcesOf(program);
    const auto stored = table.find({L"#10", L"#129", kLanguage});
    ASSERT_NE(table.end(), stored);
    EXPECT_TRUE(stored->second == book);
    EXPECT_TRUE(ChecksumIsValid(program));
  }
}

// What the writer does not rebuild it refuses before writing anything: the platform's update
// serves those programs.
TEST_P(ProgramResourceWriterTest, RefusesWhatItCannotRebuild) {
  const std::vector<BYTE> stub = ScratchFolder::ReadBytes(Stub());
  IMAGE_SECTION_HEADER rsrc, reloc;
  size_t rsrcAt = 0, relocAt = 0;
  ASSERT_TRUE(FindSection(stub, ".rsrc", rsrc, rsrcAt));
  ASSERT_TRUE(FindSection(stub, ".reloc", reloc, relocAt));
  ASSERT_LT(rsrc.VirtualAddress, reloc.VirtualAddress);
  const size_t tree = rsrc.PointerToRawData;
  const auto changed = [&](size_t at, std::vector<BYTE> bytes) {
    std::vector<BYTE> file = stub;
    std::copy(bytes.begin(), bytes.end(), file.begin() + at);
    return file;
  };
  const auto withCharacteristics = [&](DWORD dwCharacteristics) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&dwCharacteristics);
    return changed(relocAt + offsetof(IMAGE_SECTION_HEADER, Characteristics),
                   std::vector<BYTE>(p, p + 4));
  };
  struct Case { const char* name; std::vector<BYTE> file; };
  const Case cases[] = {
      {"not a program", std::vector<BYTE>(stub.begin() + 2, stub.end())},
      {"cut after the headers", std::vector<BYTE>(stub.begin(), stub.begin() + tree)},
      {"a section the program uses behind the resources",
       withCharacteristics(reloc.Characteristics & ~IMAGE_SCN_MEM_DISCARDABLE)},
      {"root directory counting more entries than the section holds",
       changed(tree + 12, {0xFF, 0xFF, 0xFF, 0xFF})},
      {"subdirectory outside the section", changed(tree + 20, {0xF0, 0xFF, 0xFF, 0xFF})},
      {"type entry that is no directory", changed(tree + 23, {0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring program = folder.File(L"refused.exe");
    ScratchFolder::WriteBytes(program, c.file);
    ProgramResourceWriter writer;
    EXPECT_FALSE(writer.Load(program.c_str()));
    EXPECT_TRUE(ScratchFolder::ReadBytes(program) == c.file);
  }

  // Publishing puts the book into such a program through the platform's update.
  const std::wstring program = folder.File(L"platform-only.exe");
  ScratchFolder::WriteBytes(program, withCharacteristics(reloc.Characteristics &
                                                         ~IMAGE_SCN_MEM_DISCARDABLE));
  const std::wstring data = Data(L"book.bin", 5000, 6);
  ASSERT_EQ(0, PutBookResource(5000, program.c_str(), 129, data.c_str()));
  const ResourceTable table = ResourcesOf(program);
  const auto book = table.find({L"#10", L"#129", kLanguage});
  ASSERT_NE(table.end(), book);
  EXPECT_TRUE(book->second == ScratchFolder::ReadBytes(data));
}

INSTANTIATE_TEST_SUITE_P(BothReaders, ProgramResourceWriterTest,
                         testing::Values(L"book_reader_stub.exe", L"book_viewer_stub.exe"));
