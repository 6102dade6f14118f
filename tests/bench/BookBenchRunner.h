// Measures one book: every row of the table for it, each operation and its baseline measured
// alternately in the same run, as the program does them (the save and publish workers, the
// open on the calling thread), with the page cache warm.
#pragma once
#include "book/BookDocument.h"
#include "tests/bench/BenchFigures.h"
#include "tests/bench/BenchTable.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

class EbookSession;
class TestBookHost;

class BookBenchRunner {
 public:
  // `folder` (trailing backslash) receives the saved and published files; the host's folders
  // hold the working copies and the reader programs.
  BookBenchRunner(BenchTable& table, TestBookHost& host, const std::wstring& folder, int nRuns);

  // Builds the book with `build`, measures it and removes what it left.
  void Run(const std::string& strBook,
           const std::function<void(BookDocument&)>& build);
  // The row of a bare e-book (a new book published): from its start to its window, against a
  // program that only shows a window.
  void RunBareEbook();
  // The rows of a book of camera photos built with `build`: save, publish, open and the open's
  // working set, then in its e-book the start to the cover against the bare e-book's, turns to
  // pages whose pictures were never shown, and the working set once the cover shows.
  void RunCameraAlbum(const std::function<void(BookDocument&)>& build);
  // A new text book published as an e-book; its path.
  std::wstring PublishBareEbook() const;

 private:
  std::wstring Path(const wchar_t* pszName) const { return m_folder + pszName; }
  BenchRow Row(const char* pszOperation, const char* pszBaseline, double dGoal) const;
  // A row of megabytes held against the book's bytes, which the memory may exceed by a bound.
  BenchRow BookBytesRow(const char* pszOperation, const RunFigures& figures) const;
  // Times `operation` and `baseline` alternately after a first run of each; the row gets the
  // operation's best and median and the baseline's best.
  BenchRow AddTimedRow(BenchRow row, const std::function<double()>& operation,
                       const std::function<double()>& baseline);

  void MeasureSave(BookDocument& doc);
  void MeasureSnapshot(BookDocument& doc);
  void MeasurePublish(BookDocument& doc);
  void MeasureResourceUpdate(int nBookType);
  void MeasureResourceWrite(int nBookType);
  void MeasureScrambling();
  void MeasureOpen();
  void MeasureFreshMemory();
  void MeasureWorkingSet(int nBookType);
  void MeasureEbook();
  void MeasurePageTurns(const EbookSession& ebook);

  double TimeCopy() const;
  double TimeCopies(int nBookType) const;
  std::wstring ReaderOf(int nBookType) const;
  // Removes the working copies that opens made since the book was built.
  void RemoveNewWorkingCopies() const;
  // What the rows of a book left: its working copies and its saved, copied and published files.
  void RemoveBookFiles();

  BenchTable& m_table;
  TestBookHost& m_host;
  std::wstring m_folder;
  int m_nRuns;
  std::string m_strBook;
  double m_dSizeMb = 0;
  int m_nContentPages = 0;
  double m_dPlatformUpdate = 0;  // seconds of the platform's resource update alone
  std::set<std::wstring> m_keptWorkingCopies;
};
