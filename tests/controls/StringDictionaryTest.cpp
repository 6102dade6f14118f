// The UI string dictionary: its file formats, its line rules and its failures.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "controls/CKwFile.h"
#include "controls/CKwLibraryStartup.h"
#include "controls/StringDictionary.h"
#include "tests/HangBound.h"

using namespace NS_KwWinCtrl;

// This test program's start-up objects, as every program of the library has them.
CKwLibraryStartup g_libraryStartup;

namespace {

std::string Ansi(const wchar_t* text) {
  int n = WideCharToMultiByte(936, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(n - 1, '\0');
  WideCharToMultiByte(936, 0, text, -1, &bytes[0], n, nullptr, nullptr);
  return bytes;
}

std::string Utf16WithMark(const wchar_t* text) {
  std::string bytes = "\xFF\xFE";
  bytes.append(reinterpret_cast<const char*>(text), wcslen(text) * sizeof(wchar_t));
  return bytes;
}

// A folder of its own under the temporary folder, removed with its files afterwards.
class DictionaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"kwdict" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(folder_.c_str(), nullptr);
  }
  void TearDown() override {
    for (const std::wstring& file : files_) DeleteFileW(file.c_str());
    RemoveDirectoryW(folder_.c_str());
    // Back to what the program loaded when it started.
    LoadStringDictionary(StringDictionaryPath());
  }
  std::wstring Write(const std::string& bytes) {
    std::wstring path = folder_ + L"dict" + std::to_wstring(files_.size()) + L".ini";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    files_.push_back(path);
    return path;
  }
  std::wstring folder_;
  std::vector<std::wstring> files_;
};

struct LineCase {
  const char* title;
  const wchar_t* file;     // the dictionary's text
  const wchar_t* key;      // looked up
  const wchar_t* shown;    // what TranslateText gives
};

const LineCase kLineCases[] = {
    {"key and text", L"保存=存盘\r\n", L"保存", L"存盘"},
    {"blanks around both are trimmed", L"  保存 \t=  存盘  \r\n", L"保存", L"存盘"},
    {"a later = belongs to the text", L"a=b=c\r\n", L"a", L"b=c"},
    {"a line without = goes to the empty key", L"[Texts]\r\nk=v\r\n", L"", L"[Texts]"},
    {"a later line without = replaces it", L"[Texts]\r\n\r\nk=v\r\n", L"", L""},
    {"the same key twice: the second wins", L"k=1\r\nk=2\r\n", L"k", L"2"},
    {"an empty text", L"k=\r\n", L"k", L""},
    {"case matters", L"Save=Keep\r\n", L"save", L"save"},
    {"surrounding blanks of the looked-up text matter", L"Save=Keep\r\n", L" Save", L" Save"},
    {"LF line ends", L"a=1\nb=2\n", L"b", L"2"},
    {"a lone CR stays inside the text", L"a=1\r2\r\nb=3\r\n", L"a", L"1\r2"},
    {"a lone CR ends no line", L"a=1\rb=2\r\n", L"b", L"b"},
    {"no line end at the end", L"a=1\r\nb=2", L"b", L"2"},
    {"a key that is not there", L"a=1\r\n", L"b", L"b"},
};

}  // namespace

TEST_F(DictionaryFiles, AnsiAndUtf16FilesGiveTheSameEntries) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.title);
    ASSERT_EQ(0, LoadStringDictionary(Write(Ansi(c.file)).c_str()));
    EXPECT_STREQ(c.shown, TranslateText(c.key));
    std::wstring unicode = Write(Utf16WithMark(c.file));
    ASSERT_EQ(0, LoadStringDictionary(unicode.c_str()));
    EXPECT_STREQ(c.shown, TranslateText(c.key));
    EXPECT_STREQ(unicode.c_str(), GetStringDictionary()->strFilePath);
  }
}

TEST_F(DictionaryFiles, TheByteOrderMarkIsNoPartOfTheFirstKey) {
  ASSERT_EQ(0, LoadStringDictionary(Write(Utf16WithMark(L"first=1\r\n")).c_str()));
  EXPECT_STREQ(L"1", TranslateText(L"first"));
  EXPECT_EQ(1, GetStringDictionary()->mapStrings.GetCount());
}

TEST_F(DictionaryFiles, ALongLineIsOneEntry) {
  std::string line = "long=" + std::string(295, 'x');
  ASSERT_EQ(0, LoadStringDictionary(Write(line + "\r\nnext=1\r\n").c_str()));
  EXPECT_EQ(std::wstring(295, L'x'), std::wstring(TranslateText(L"long")));
  EXPECT_EQ(2, GetStringDictionary()->mapStrings.GetCount());
}

TEST_F(DictionaryFiles, MissingOrEmptyFileGivesNoDictionary) {
  EXPECT_EQ(-1, LoadStringDictionary((folder_ + L"none.ini").c_str()));
  EXPECT_EQ(nullptr, GetStringDictionary());
  EXPECT_STREQ(L"保存", TranslateText(L"保存"));
  EXPECT_STREQ(L"", TranslateText(L""));
  EXPECT_EQ(-1, LoadStringDictionary(Write("").c_str()));
  EXPECT_EQ(nullptr, GetStringDictionary());
}

TEST_F(DictionaryFiles, AFileThatCannotBeOpenedGivesAnEmptyDictionary) {
  std::wstring path = Write("k=v\r\n");
  HANDLE exclusive = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, exclusive);
  EXPECT_EQ(-1, LoadStringDictionary(path.c_str()));
  CloseHandle(exclusive);
  ASSERT_NE(nullptr, GetStringDictionary());
  EXPECT_EQ(0, GetStringDictionary()->mapStrings.GetCount());
  EXPECT_STREQ(L"", GetStringDictionary()->strFilePath);
  EXPECT_STREQ(L"k", TranslateText(L"k"));
}

// Malformed bytes decode into something and never read past the file.
TEST_F(DictionaryFiles, MalformedBytesStayInsideTheirLines) {
  // UTF-16 with an odd last byte, a lone surrogate and a NUL unit.
  std::string unicode = Utf16WithMark(L"a=1\r\nb=\xD800x\r\nc=2");
  unicode.push_back('\x41');
  ASSERT_EQ(0, LoadStringDictionary(Write(unicode).c_str()));
  EXPECT_STREQ(L"1", TranslateText(L"a"));
  EXPECT_STREQ(L"2", TranslateText(L"c"));
  // Code page 936 with a lead byte cut off by the line end and at the end of the file.
  ASSERT_EQ(0, LoadStringDictionary(Write("a=\xB1\r\nb=\xB1\xA3\r\nc=\x81").c_str()));
  EXPECT_STREQ(L"保", TranslateText(L"b"));
  EXPECT_EQ(3, GetStringDictionary()->mapStrings.GetCount());
  // A NUL byte inside a line.
  ASSERT_EQ(0, LoadStringDictionary(Write(std::string("z=1\0\x32\r\ny=3", 10)).c_str()));
  EXPECT_STREQ(L"3", TranslateText(L"y"));
}

namespace {

// Finds the process's message box, reads its texts and presses OK.
class MessageBoxCloser {
 public:
  MessageBoxCloser() : thread_([this] { Run(); }) {}
  ~MessageBoxCloser() { Finish(); }
  // The texts of the box it closed; call once the box is gone.
  std::wstring Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return text_;
  }

 private:
  void Run() {
    for (const DWORD start = GetTickCount(); !stop_ && text_.empty() && GetTickCount() - start < kHangMs;) {
      EnumWindows(&MessageBoxCloser::Visit, reinterpret_cast<LPARAM>(this));
      Sleep(10);
    }
  }
  static BOOL CALLBACK Visit(HWND window, LPARAM param) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (process != GetCurrentProcessId() || wcscmp(cls, L"#32770") || !IsWindowVisible(window))
      return TRUE;
    auto* self = reinterpret_cast<MessageBoxCloser*>(param);
    EnumChildWindows(window, &MessageBoxCloser::ReadChild, param);
    if (self->text_.empty()) self->text_ = L"(no text)";
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
  }
  static BOOL CALLBACK ReadChild(HWND child, LPARAM param) {
    wchar_t cls[16] = {}, text[512] = {};
    GetClassNameW(child, cls, 16);
    GetWindowTextW(child, text, 512);
    if (!_wcsicmp(cls, L"Static") && text[0])
      reinterpret_cast<MessageBoxCloser*>(param)->text_ += text;
    return TRUE;
  }
  std::atomic<bool> stop_{false};
  std::wstring text_;
  std::thread thread_;
};

}  // namespace

namespace {

// A dictionary file whose medium fails after some lines, as a dropped network share would.
class FailingFile : public CKwFile {
 public:
  explicit FailingFile(int goodLines) : goodLines_(goodLines) {}
  BOOL ReadString(CString& line) override {
    if (read_++ == goodLines_)
      AfxThrowFileException(CFileException::hardIO, ERROR_READ_FAULT, GetFilePath());
    return CKwFile::ReadString(line);
  }

 private:
  int goodLines_;
  int read_ = 0;
};

}  // namespace

// A read error halfway: the entries read so far stay, the path stays empty, and the user is told.
TEST_F(DictionaryFiles, AReadErrorKeepsWhatWasReadAndShowsTheMessage) {
  std::wstring path = Write("one=1\r\ntwo=2\r\nthree=3\r\n");
  FailingFile file(2);
  MessageBoxCloser closer;
  EXPECT_EQ(-1, LoadStringDictionary(path.c_str(), file));
  EXPECT_EQ(L"Error in Loading Dictionary " + path, closer.Finish());
  ASSERT_NE(nullptr, GetStringDictionary());
  EXPECT_STREQ(L"", GetStringDictionary()->strFilePath);
  EXPECT_STREQ(L"1", TranslateText(L"one"));
  EXPECT_STREQ(L"2", TranslateText(L"two"));
  EXPECT_STREQ(L"three", TranslateText(L"three"));
}

// The build writes "<this program>_StringTable.ini" beside the test program; its start-up
// objects loaded it before main.
TEST(StringDictionaryStartup, TheFileBesideTheProgramIsLoadedBeforeMain) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  std::wstring expected(module);
  expected = expected.substr(0, expected.rfind(L'.')) + L"_StringTable.ini";
  EXPECT_STREQ(expected.c_str(), StringDictionaryPath());
  ASSERT_NE(nullptr, GetStringDictionary());
  EXPECT_STREQ(expected.c_str(), GetStringDictionary()->strFilePath);
  EXPECT_STREQ(L"loaded before main", TranslateText(L"startup"));
}

TEST(CKwFileTest, OpenTellsUnicodeFromAnsi) {
  wchar_t temp[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  GetTempFileNameW(temp, L"kwf", 0, path);
  for (bool unicode : {true, false}) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    std::string bytes = unicode ? Utf16WithMark(L"行一\r\n行二") : Ansi(L"行一\r\n行二");
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    CKwFile reader;
    ASSERT_TRUE(reader.Open(path, CFile::modeRead | CFile::typeText));
    EXPECT_EQ(unicode ? TRUE : FALSE, reader.bIsUnicode);
    CString line;
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_STREQ(L"行一", line);
    ASSERT_TRUE(reader.ReadString(line));
    EXPECT_STREQ(L"行二", line);
    EXPECT_FALSE(reader.ReadString(line));
  }
  DeleteFileW(path);
}
