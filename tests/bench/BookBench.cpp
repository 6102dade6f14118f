// Benchmark of saving, opening and publishing books against the cost of moving their bytes, of a
// bare e-book's start against a program that only shows a window, and of an album of camera
// photos in both programs:
//   book_bench [--csv FILE] [--runs N] [--sizes 20,200] [--photos 100]
//              [--books bare,musicbox,picturestory,album]
//   book_bench --bare-ebook FILE
//   book_bench --show PROGRAM
// The other forms serve the count of the start-up's requests to the Wine server: the first only
// publishes the bare e-book as FILE, the second starts a program as the start-up row does, waits
// for its first visible window and closes it.
// Prints one table; each row shows an operation on a generated book, the best and the median of
// several runs, the baseline measured in the same run and the best run's ratio to it.
#include "tests/bench/BenchBooks.h"
#include "tests/bench/BenchTable.h"
#include "tests/bench/BookBenchRunner.h"
#include "tests/bench/StartupTiming.h"
#include "tests/bench/WorkingSetProbe.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"

#include <cstdio>
#include <ctime>
#include <sstream>

namespace {

struct Options {
  std::wstring csvPath;
  int nRuns = 0;  // 0: five runs, three for books above 100 MB
  std::vector<int> sizesMb = {20, 200};
  int nPhotos = 100;  // of the album
  std::vector<std::wstring> books = {L"bare", L"musicbox", L"picturestory", L"album"};
  std::wstring bareEbookPath;  // set: publish the bare e-book there and measure nothing
  std::wstring shownProgram;   // set: only start this program until it shows its window
};

std::vector<std::wstring> SplitList(const std::wstring& text) {
  std::vector<std::wstring> items;
  std::wstringstream stream(text);
  std::wstring item;
  while (std::getline(stream, item, L','))
    if (!item.empty()) items.push_back(item);
  return items;
}

bool ParseOptions(int argc, wchar_t** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::wstring value = argv[++i];
    if (arg == L"--csv") {
      options.csvPath = value;
    } else if (arg == L"--runs") {
      options.nRuns = _wtoi(value.c_str());
    } else if (arg == L"--sizes") {
      options.sizesMb.clear();
      for (const std::wstring& size : SplitList(value)) options.sizesMb.push_back(_wtoi(size.c_str()));
    } else if (arg == L"--photos") {
      options.nPhotos = _wtoi(value.c_str());
      if (options.nPhotos < 1) return false;
    } else if (arg == L"--books") {
      options.books = SplitList(value);
    } else if (arg == L"--bare-ebook") {
      options.bareEbookPath = value;
    } else if (arg == L"--show") {
      options.shownProgram = value;
    } else {
      return false;
    }
  }
  for (const std::wstring& book : options.books)
    if (book != L"bare" && book != L"musicbox" && book != L"picturestory" && book != L"album")
      return false;
  return true;
}

void PrintSetting() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const time_t now = time(nullptr);
  char szDate[32];
  strftime(szDate, sizeof szDate, "%Y-%m-%d %H:%M", localtime(&now));
  printf("book_bench: %s build, %lu cores, %s\n", sizeof(void*) == 8 ? "x86_64" : "i686",
         info.dwNumberOfProcessors, szDate);
  fflush(stdout);
}

void InstallReaders(const CString& strExeDir) {
  for (const wchar_t* pszName : {L"PagoraReader.exe", L"PagoraViewer.exe"})
    CopyFileW((std::wstring(BENCH_READER_DIR L"\\") + pszName).c_str(), strExeDir + pszName,
              FALSE);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (IsWorkingSetChild(argc, argv)) return RunWorkingSetChild(argc, argv);
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    fprintf(stderr,
            "usage: book_bench [--csv FILE] [--runs N] [--sizes 20,200] [--photos 100] "
            "[--books bare,musicbox,picturestory,album]\n"
            "       book_bench --bare-ebook FILE\n"
            "       book_bench --show PROGRAM\n");
    return 2;
  }
  if (!options.shownProgram.empty()) return TimeToWindow(options.shownProgram) < 0 ? 1 : 0;
  if (options.bareEbookPath.empty()) PrintSetting();
  ScratchFolder folder;
  TestBookHost host;
  host.strTempDir = (folder.Path() + L"temp\\").c_str();
  host.strExeDir = (folder.Path() + L"exe\\").c_str();
  const std::wstring sourceDir = folder.Path() + L"src\\";
  const std::wstring outDir = folder.Path() + L"out\\";
  for (const std::wstring& dir : {std::wstring(host.strTempDir), std::wstring(host.strExeDir),
                                  sourceDir, outDir})
    CreateDirectoryW(dir.c_str(), nullptr);
  InstallReaders(host.strExeDir);

  BenchTable table;
  if (!options.bareEbookPath.empty()) {
    const std::wstring program = BookBenchRunner(table, host, outDir, 1).PublishBareEbook();
    return ::MoveFileExW(program.c_str(), options.bareEbookPath.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)
               ? 0
               : 1;
  }
  table.PrintHeader();
  for (const std::wstring& book : options.books) {
    if (book == L"bare") {
      BookBenchRunner(table, host, outDir, options.nRuns > 0 ? options.nRuns : 5).RunBareEbook();
      continue;
    }
    if (book == L"album") {
      // Four megabytes a photo: the album is above 100 MB from 25 photos on.
      const int nRuns = options.nRuns > 0 ? options.nRuns : options.nPhotos > 25 ? 3 : 5;
      BookBenchRunner(table, host, outDir, nRuns).RunCameraAlbum([&](BookDocument& doc) {
        BuildCameraAlbum(doc, options.nPhotos, sourceDir);
      });
      continue;
    }
    for (int nSizeMb : options.sizesMb) {
      const int nRuns = options.nRuns > 0 ? options.nRuns : nSizeMb > 100 ? 3 : 5;
      BookBenchRunner runner(table, host, outDir, nRuns);
      const unsigned long long nBytes = static_cast<unsigned long long>(nSizeMb) << 20;
      runner.Run(std::string(book.begin(), book.end()), [&](BookDocument& doc) {
        if (book == L"musicbox")
          BuildMusicBox(doc, nBytes, sourceDir);
        else
          BuildPictureStory(doc, nBytes, sourceDir);
      });
    }
  }
  if (!options.csvPath.empty() && !table.WriteCsv(options.csvPath)) {
    fprintf(stderr, "book_bench: cannot write %ls\n", options.csvPath.c_str());
    return 1;
  }
  return 0;
}
