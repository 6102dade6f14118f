#include "tests/bench/BookBenchRunner.h"

#include "book/BookPathDialog.h"
#include "book/BookStorage.h"
#include "book/NewBook.h"
#include "book/ProgramResourceWriter.h"
#include "book/Scrambler.h"
#include "tests/bench/BenchFigures.h"
#include "tests/bench/EbookSession.h"
#include "tests/bench/StartupTiming.h"
#include "tests/bench/WorkingSetProbe.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kFrameSeconds = 0.016;

// Goals of the rows: ratios to their baselines.
constexpr double kSaveGoal = 1.5;
constexpr double kOpenGoal = 2.0;  // pictures are kept as their bytes, decoded when shown
constexpr double kPublishGoal = 2.0;
constexpr double kPublishUpdateGoal = 1.2;  // or to the platform's resource update alone
constexpr double kScrambleGoal = 2.0;
constexpr double kSnapshotGoal = 1.0;
constexpr double kWorkingSetGoal = 1.2;
constexpr double kStartExcessGoal = 0.5;  // seconds beyond the trivial window
// A book of photos: the e-book shows its cover within this of the bare e-book's start, a turn to
// a page whose pictures were never decoded takes this at most, and the memory of an open or of
// the e-book holds the book's bytes and at most this much beside.
constexpr double kCoverExcessGoal = 0.5;
constexpr double kTurnSeconds = 0.150;
constexpr double kMemoryExcessGoalMb = 200;
// The e-book's page numbers: cover, preface and catalog come before the content pages, the back
// cover after them; the next-ten button goes to the first page of the next ten.
constexpr int kPagesBeforeContent = 3;
constexpr int kPagesInTen = 10;

// Answers every save dialog with one path.
class FixedPathDialog : public BookPathDialog {
 public:
  explicit FixedPathDialog(const std::wstring& path) : m_path(path) { Install(this); }
  ~FixedPathDialog() override { Install(nullptr); }
  BOOL AskSavePath(const BookPathRequest&, CString& strPath) override {
    strPath = m_path.c_str();
    return TRUE;
  }

 private:
  std::wstring m_path;
};

// The publish worker is not waited for by the program: its end shows as the busy flag.
void WaitUntilIdle(const BookDocument& doc) {
  while (__atomic_load_n(&doc.bBusy, __ATOMIC_SEQ_CST)) Sleep(1);
}

ULONGLONG FileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA info;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &info)) return 0;
  return (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
}

std::set<std::wstring> FilesIn(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(found.cFileName);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return names;
}

void Warn(const char* pszWhat) {
  printf("  warning: %s\n", pszWhat);
  fflush(stdout);
}

}  // namespace

BookBenchRunner::BookBenchRunner(BenchTable& table, TestBookHost& host,
                                 const std::wstring& folder, int nRuns)
    : m_table(table), m_host(host), m_folder(folder), m_nRuns(nRuns) {}

void BookBenchRunner::Run(const std::string& strBook,
                          const std::function<void(BookDocument&)>& build) {
  m_strBook = strBook;
  int nBookType = 0;
  {
    BookDocument doc;
    build(doc);
    nBookType = doc.nBookType;
    m_keptWorkingCopies = FilesIn(std::wstring(m_host.strTempDir));
    MeasureSave(doc);
    MeasureSnapshot(doc);
    MeasureResourceUpdate(nBookType);
    MeasureResourceWrite(nBookType);
    MeasurePublish(doc);
  }
  // The book's pictures are let go before the rows that need only its file.
  MeasureScrambling();
  MeasureOpen();
  MeasureWorkingSet(nBookType);
  RemoveBookFiles();
}

void BookBenchRunner::RunCameraAlbum(const std::function<void(BookDocument&)>& build) {
  m_strBook = "album";
  {
    BookDocument doc;
    build(doc);
    m_nContentPages = static_cast<int>(doc.sections[SectionId::Content].arrPages.size());
    m_keptWorkingCopies = FilesIn(std::wstring(m_host.strTempDir));
    MeasureSave(doc);
    MeasurePublish(doc);
  }
  MeasureOpen();
  MeasureFreshMemory();
  MeasureWorkingSet(BookType::Album);
  MeasureEbook();
  RemoveBookFiles();
}

void BookBenchRunner::RemoveBookFiles() {
  m_keptWorkingCopies.clear();
  RemoveNewWorkingCopies();
  for (const wchar_t* pszName : {L"book.efx", L"copy.efx", L"book.exe", L"copy.exe",
                                 L"update.exe"})
    DeleteFileW(Path(pszName).c_str());
}

std::wstring BookBenchRunner::PublishBareEbook() const {
  const std::wstring program = Path(L"bare.exe");
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  FixedPathDialog dialog(program);
  if (!PublishBook(doc)) Warn("the publish did not start");
  WaitUntilIdle(doc);
  return program;
}

void BookBenchRunner::RunBareEbook() {
  m_strBook = "bare";
  const std::wstring program = PublishBareEbook();
  m_dSizeMb = FileSize(program) / kMb;
  const auto start = [&](const std::wstring& path) {
    const double dSeconds = TimeToWindow(path);
    if (dSeconds < 0) Warn("a program showed no window");
    return dSeconds;
  };
  BenchRow row = Row("start_to_window", "trivial window", 0);
  row.dGoalExcess = kStartExcessGoal;
  AddTimedRow(row, [&] { return start(program); }, [&] { return start(BENCH_WINDOW); });
  DeleteFileW(program.c_str());
}

BenchRow BookBenchRunner::Row(const char* pszOperation, const char* pszBaseline,
                              double dGoal) const {
  BenchRow row;
  row.strOperation = pszOperation;
  row.strBook = m_strBook;
  row.dSizeMb = m_dSizeMb;
  row.strBaseline = pszBaseline;
  row.dGoal = dGoal;
  return row;
}

BenchRow BookBenchRunner::AddTimedRow(BenchRow row, const std::function<double()>& operation,
                                      const std::function<double()>& baseline) {
  // A first run of each, not counted, leaves the page cache warm and the files that the
  // operation and the copies replace in place.
  operation();
  baseline();
  std::vector<double> operations, baselines;
  for (int i = 0; i < m_nRuns; ++i) {
    operations.push_back(operation());
    baselines.push_back(baseline());
  }
  const RunFigures figures = Summarize(operations);
  row.dBest = figures.dBest;
  row.dMedian = figures.dMedian;
  row.dBaseline = Summarize(baselines).dBest;
  m_table.Add(row);
  return row;
}

// The copy replaces the previous one, as a save replaces the book it saved before.
double BookBenchRunner::TimeCopy() const {
  const double t0 = NowSeconds();
  if (!CopyFileW(Path(L"book.efx").c_str(), Path(L"copy.efx").c_str(), FALSE))
    Warn("copying the book failed");
  return NowSeconds() - t0;
}

// The copies a publish makes at the least: the reader program and the book, each replacing the
// copy made before, as a publish replaces the program published before.
double BookBenchRunner::TimeCopies(int nBookType) const {
  const double t0 = NowSeconds();
  CopyFileW(ReaderOf(nBookType).c_str(), Path(L"copy.exe").c_str(), FALSE);
  CopyFileW(Path(L"book.efx").c_str(), Path(L"copy.efx").c_str(), FALSE);
  return NowSeconds() - t0;
}

std::wstring BookBenchRunner::ReaderOf(int nBookType) const {
  return std::wstring(m_host.strExeDir) +
         (nBookType == BookType::MusicBox ? L"PagoraReader.exe" : L"PagoraViewer.exe");
}

void BookBenchRunner::RemoveNewWorkingCopies() const {
  const std::wstring temp(m_host.strTempDir);
  for (const std::wstring& name : FilesIn(temp))
    if (!m_keptWorkingCopies.count(name)) DeleteFileW((temp + name).c_str());
}

void BookBenchRunner::MeasureSave(BookDocument& doc) {
  doc.strPath = Path(L"book.efx").c_str();
  const auto save = [&] {
    const double t0 = NowSeconds();
    if (!SaveBook(doc, 0)) Warn("the save did not start");
    WaitForBookJob();
    if (doc.bModified) Warn("the save failed");
    return NowSeconds() - t0;
  };
  save();  // the file the rows work on
  m_dSizeMb = FileSize(Path(L"book.efx")) / kMb;
  AddTimedRow(Row("save", "file copy", kSaveGoal), save, [&] { return TimeCopy(); });
}

void BookBenchRunner::MeasureSnapshot(BookDocument& doc) {
  BenchRow row = Row("snapshot", "16 ms frame", kSnapshotGoal);
  const RunFigures figures = TimeRuns(m_nRuns, [&] {
    const double t0 = NowSeconds();
    SaveBook(doc, 0);
    const double dSeconds = NowSeconds() - t0;
    WaitForBookJob();
    return dSeconds;
  });
  row.dBest = figures.dBest;
  row.dMedian = figures.dMedian;
  row.dBaseline = kFrameSeconds;
  m_table.Add(row);
}

BenchRow BookBenchRunner::BookBytesRow(const char* pszOperation, const RunFigures& figures) const {
  BenchRow row = Row(pszOperation, "book bytes", 0);
  row.dGoalExcess = kMemoryExcessGoalMb;
  row.dBest = figures.dBest;
  row.dMedian = figures.dMedian;
  row.dBaseline = m_dSizeMb;
  return row;
}

void BookBenchRunner::MeasurePublish(BookDocument& doc) {
  FixedPathDialog dialog(Path(L"book.exe"));
  const auto publish = [&] {
    const double t0 = NowSeconds();
    if (!PublishBook(doc)) Warn("the publish did not start");
    WaitUntilIdle(doc);
    const double dSeconds = NowSeconds() - t0;
    if (FileSize(Path(L"book.exe")) < FileSize(Path(L"book.efx"))) Warn("the publish failed");
    return dSeconds;
  };
  BenchRow row = Row("publish", "copy reader + book", kPublishGoal);
  row.dOtherBaseline = m_dPlatformUpdate;
  row.strOtherBaseline = "platform's update";
  row.dOtherGoal = kPublishUpdateGoal;
  AddTimedRow(row, publish, [&] { return TimeCopies(doc.nBookType); });
}

// What the platform's resource update costs alone: the book already in memory, the reader
// already copied.
void BookBenchRunner::MeasureResourceUpdate(int nBookType) {
  const std::vector<BYTE> book = ScratchFolder::ReadBytes(Path(L"book.efx"));
  const std::wstring reader = ReaderOf(nBookType);
  const std::wstring target = Path(L"update.exe");
  const auto update = [&] {
    CopyFileW(reader.c_str(), target.c_str(), FALSE);
    const double t0 = NowSeconds();
    HANDLE hUpdate = BeginUpdateResourceW(target.c_str(), FALSE);
    const bool bDone =
        hUpdate &&
        UpdateResourceW(hUpdate, RT_RCDATA, MAKEINTRESOURCEW(IDR_BOOKDATA), kBookResourceLanguage,
                        const_cast<BYTE*>(book.data()), static_cast<DWORD>(book.size())) &&
        EndUpdateResourceW(hUpdate, FALSE);
    const double dSeconds = NowSeconds() - t0;
    if (!bDone) Warn("the platform's resource update failed");
    return dSeconds;
  };
  m_dPlatformUpdate = AddTimedRow(Row("resource_update", "copy reader + book", 0), update,
                                  [&] { return TimeCopies(nBookType); })
                          .dBest;
}

// The program written anew with the book in it, as PutBookResource does it: the reader already
// copied, the book in its file.
void BookBenchRunner::MeasureResourceWrite(int nBookType) {
  const std::wstring reader = ReaderOf(nBookType);
  const std::wstring target = Path(L"update.exe");
  const auto write = [&] {
    CopyFileW(reader.c_str(), target.c_str(), FALSE);
    const double t0 = NowSeconds();
    ProgramResourceWriter writer;
    CFile book;
    const bool bDone =
        writer.Load(target.c_str()) && book.Open(Path(L"book.efx").c_str(), CFile::modeRead) &&
        writer.Save(target.c_str(), 10, IDR_BOOKDATA, kBookResourceLanguage, book,
                    static_cast<DWORD>(book.GetLength()));
    const double dSeconds = NowSeconds() - t0;
    if (!bDone) Warn("writing the program with the book failed");
    return dSeconds;
  };
  AddTimedRow(Row("resource_write", "copy reader + book", 0), write, [&] { return TimeCopies(nBookType); });
}

void BookBenchRunner::MeasureScrambling() {
  std::vector<BYTE> scrambled = ScratchFolder::ReadBytes(Path(L"book.efx"));
  std::vector<BYTE> plain = scrambled;
  if (!UnscrambleBookData(plain)) Warn("the saved book is not scrambled");
  std::vector<BYTE> target(scrambled.size());
  const auto copy = [&] {
    const double t0 = NowSeconds();
    memcpy(target.data(), scrambled.data(), plain.size());
    return NowSeconds() - t0;
  };
  AddTimedRow(Row("scramble", "memcpy", kScrambleGoal),
              [&] {
                // The buffer has room for the trailer, as a writer that scrambles in memory
                // makes it.
                std::vector<BYTE> data(plain.size() + kScrambleTrailerSize);
                memcpy(data.data(), plain.data(), plain.size());
                const double t0 = NowSeconds();
                ScrambleBookData(data.data(), plain.size());
                return NowSeconds() - t0;
              },
              copy);
  AddTimedRow(Row("unscramble", "memcpy", kScrambleGoal),
              [&] {
                std::vector<BYTE> data(scrambled);
                const double t0 = NowSeconds();
                UnscrambleBookData(data);
                return NowSeconds() - t0;
              },
              copy);
}

void BookBenchRunner::MeasureOpen() {
  const CString strBook = Path(L"book.efx").c_str();
  const auto open = [&] {
    double dSeconds = 0;
    {
      BookDocument doc;
      const double t0 = NowSeconds();
      if (!LoadBook(doc, strBook)) Warn("the open failed");
      dSeconds = NowSeconds() - t0;
    }
    RemoveNewWorkingCopies();
    return dSeconds;
  };
  AddTimedRow(Row("open", "file copy", kOpenGoal), open, [&] { return TimeCopy(); });
}

// What this machine charges for memory a process touches for the first time, against the same
// copy: whatever holds a book's bytes in the process pays this once when it opens the book.
void BookBenchRunner::MeasureFreshMemory() {
  const size_t nBytes = static_cast<size_t>(FileSize(Path(L"book.efx")));
  const auto touch = [&] {
    const double t0 = NowSeconds();
    BYTE* p = static_cast<BYTE*>(VirtualAlloc(nullptr, nBytes, MEM_COMMIT | MEM_RESERVE,
                                              PAGE_READWRITE));
    if (!p) {
      Warn("no fresh memory for the book's bytes");
      return 0.0;
    }
    for (size_t i = 0; i < nBytes; i += 4096) p[i] = 1;
    const double dSeconds = NowSeconds() - t0;
    VirtualFree(p, 0, MEM_RELEASE);
    return dSeconds;
  };
  AddTimedRow(Row("fresh_memory", "file copy", 0), touch, [&] { return TimeCopy(); });
}

void BookBenchRunner::MeasureWorkingSet(int nBookType) {
  std::vector<double> peaks;
  WorkingSetFigures figures;
  for (int i = 0; i < m_nRuns; ++i) {
    if (!ProbeWorkingSet(Path(L"book.efx"), std::wstring(m_host.strTempDir), figures)) {
      Warn("the working-set probe failed");
      return;
    }
    peaks.push_back(figures.dPeakGrowthMb);
    RemoveNewWorkingCopies();
  }
  const RunFigures summary = Summarize(peaks);
  if (nBookType == BookType::Album) {
    m_table.Add(BookBytesRow("working_set", summary));
    return;
  }
  BenchRow row = Row("working_set", "pixels + largest block", kWorkingSetGoal);
  row.dBest = summary.dBest;
  row.dMedian = summary.dMedian;
  row.dBaseline = figures.dPixelsMb + figures.dLargestBlockMb;
  m_table.Add(row);
}

// The published book (book.exe) in its e-book, against a bare e-book started alike.
void BookBenchRunner::MeasureEbook() {
  const std::wstring album = Path(L"book.exe");
  const std::wstring bare = PublishBareEbook();
  {
    EbookSession ebook(album);
    if (ebook.StartToCover() < 0) {
      Warn("the e-book showed no cover");
      DeleteFileW(bare.c_str());
      return;
    }
    const double dPeakMb = ebook.PeakWorkingSetMb();
    if (dPeakMb < 0)
      Warn("the e-book's working set could not be read");
    else
      m_table.Add(BookBytesRow("ebook_working_set", RunFigures{dPeakMb, dPeakMb}));
    MeasurePageTurns(ebook);
  }
  const auto start = [&](const std::wstring& path) {
    const double dSeconds = EbookSession(path).StartToCover();
    if (dSeconds < 0) Warn("an e-book showed no cover");
    return dSeconds;
  };
  BenchRow row = Row("start_to_cover", "bare e-book start", 0);
  row.dGoalExcess = kCoverExcessGoal;
  AddTimedRow(row, [&] { return start(album); }, [&] { return start(bare); });
  DeleteFileW(bare.c_str());
}

// From the cover ten pages on at a time: every turn goes to a page far from any shown before, so
// its pictures were never decoded. The first turn is not counted, as the first run of the other
// rows is not.
void BookBenchRunner::MeasurePageTurns(const EbookSession& ebook) {
  const int nLastPage = kPagesBeforeContent + m_nContentPages;
  const int nTurns = std::min(nLastPage / kPagesInTen, m_nRuns + 1);
  if (nTurns < 2) {
    Warn("the book has too few pages for a counted turn of ten pages");
    return;
  }
  if (ebook.TurnTenPages() < 0) Warn("the e-book did not turn");
  const RunFigures figures = TimeRuns(nTurns - 1, [&] {
    const double dSeconds = ebook.TurnTenPages();
    if (dSeconds < 0) Warn("the e-book did not turn");
    return dSeconds;
  });
  BenchRow row = Row("page_turn", "150 ms", 1.0);
  row.dBest = figures.dBest;
  row.dMedian = figures.dMedian;
  row.dBaseline = kTurnSeconds;
  m_table.Add(row);
}
