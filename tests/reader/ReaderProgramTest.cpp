// The built reader program, run as a published e-book runs: copies of PagoraReader.exe under
// other names, with and without a book resource.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "book/TempBookFileLock.h"
#include "reader/ReaderBookLoader.h"
#include "tests/book/TestBookHost.h"
#include "tests/book/ScratchFolder.h"

namespace {

struct FoundWindow {
  DWORD dwProcessId;
  HWND hWnd;
};

BOOL CALLBACK FindProcessWindow(HWND hWnd, LPARAM lParam) {
  FoundWindow* pFound = reinterpret_cast<FoundWindow*>(lParam);
  DWORD dwProcessId = 0;
  ::GetWindowThreadProcessId(hWnd, &dwProcessId);
  if (dwProcessId != pFound->dwProcessId || !::IsWindowVisible(hWnd) || ::GetParent(hWnd))
    return TRUE;
  pFound->hWnd = hWnd;
  return FALSE;
}

// A running copy of the reader.
class ReaderProcess {
 public:
  explicit ReaderProcess(const std::wstring& program) {
    STARTUPINFOW si = {sizeof si};
    std::wstring commandLine = L"\"" + program + L"\"";
    m_bStarted = ::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                                  nullptr, nullptr, &si, &m_info);
  }
  ~ReaderProcess() {
    if (!m_bStarted) return;
    if (::WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT)
      ::TerminateProcess(m_info.hProcess, 1);
    ::CloseHandle(m_info.hThread);
    ::CloseHandle(m_info.hProcess);
  }

  // The main window, once the program has shown it.
  HWND MainWindow() {
    if (!m_bStarted) return nullptr;
    ::WaitForInputIdle(m_info.hProcess, 30000);
    FoundWindow found = {m_info.dwProcessId, nullptr};
    for (int i = 0; i < 300 && !found.hWnd; ++i) {
      ::EnumWindows(&FindProcessWindow, reinterpret_cast<LPARAM>(&found));
      if (!found.hWnd) ::WaitForSingleObject(m_info.hProcess, 100);
    }
    return found.hWnd;
  }
  // WAIT_OBJECT_0 once the program has ended.
  DWORD Wait(DWORD dwMilliseconds) { return ::WaitForSingleObject(m_info.hProcess, dwMilliseconds); }
  DWORD ExitCode() {
    DWORD dwCode = 0;
    ::GetExitCodeProcess(m_info.hProcess, &dwCode);
    return dwCode;
  }

 private:
  BOOL m_bStarted = FALSE;
  PROCESS_INFORMATION m_info = {};
};

class ReaderProgram : public ::testing::Test {
 protected:
  // A copy of the built reader under the name, with the book's bytes as its resource when given.
  std::wstring CopyReader(const std::wstring& name, bool bWithBook) {
    const std::wstring program = folder.File(name);
    EXPECT_TRUE(::CopyFileW(READER_PROGRAM, program.c_str(), FALSE));
    if (bWithBook) {
      TestBookHost host;
      BookDocument doc;
      NewBook(doc, BookType::Normal);
      const std::wstring book = folder.File(L"book.efx");
      EXPECT_TRUE(WriteScrambledBookFile(doc, book.c_str()));
      const DWORD dwSize = static_cast<DWORD>(ScratchFolder::ReadBytes(book).size());
      EXPECT_EQ(0, PutBookResource(dwSize, program.c_str(), IDR_BOOKDATA, book.c_str()));
      ::DeleteFileW(book.c_str());
    }
    return program;
  }

  static CString Title(HWND hWnd) {
    wchar_t szTitle[128] = {};
    ::GetWindowTextW(hWnd, szTitle, 128);
    return szTitle;
  }

  // Closes the window the way its close box does; the program then ends.
  static void Close(HWND hWnd) { ::PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

  ScratchFolder folder;
};

TEST_F(ReaderProgram, ACopyIsNamedAfterItsFileNameAfterTheLastDotAndOpensMaximised) {
  for (const wchar_t* pszName : {L"Story.exe", L"My.Story.exe"}) {
    SCOPED_TRACE(pszName);
    ReaderProcess reader(CopyReader(pszName, false));
    const HWND hWnd = reader.MainWindow();
    ASSERT_NE(nullptr, hWnd);
    EXPECT_EQ(std::wstring(L"[Story] - PagoraReader v1.7"), static_cast<LPCWSTR>(Title(hWnd)));
    EXPECT_TRUE(::IsZoomed(hWnd));
    Close(hWnd);
    EXPECT_EQ(WAIT_OBJECT_0, reader.Wait(30000));
  }
}

TEST_F(ReaderProgram, TurningAndClosingWhileTheBookLoadsWaitsForTheLoaderAndLeavesNoTemporaryFile) {
  std::unique_ptr<ReaderProcess> pReader;
  {
    // While the test holds the temporary file's lock, the reader's loader cannot go on.
    TempBookFileLock lock;
    pReader = std::make_unique<ReaderProcess>(CopyReader(L"Story.exe", true));
    const HWND hWnd = pReader->MainWindow();
    ASSERT_NE(nullptr, hWnd);
    // The default book's pages turn while the stored one loads.
    for (int i = 0; i < 3; ++i) ::PostMessageW(hWnd, WM_HOTKEY, 1002, 0);
    ::PostMessageW(hWnd, WM_HOTKEY, 1001, 0);
    Close(hWnd);
    EXPECT_EQ(WAIT_TIMEOUT, pReader->Wait(500)) << "the window did not wait for its loader";
  }
  EXPECT_EQ(WAIT_OBJECT_0, pReader->Wait(30000));
  EXPECT_LT(pReader->ExitCode(), 0xC0000000u);  // not ended by an exception
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(ReaderTempBookPath()));
}

}  // namespace
