// The benchmark's result: one row per operation and book, printed as a table and, on request,
// written as CSV with the header "operation,book,size_mb,best_s,median_s,baseline_s,ratio".
#pragma once
#include <string>
#include <vector>

struct BenchRow {
  std::string strOperation;  // save, open, publish, resource_update, scramble, unscramble,
                             // snapshot, working_set, start_to_window, start_to_cover,
                             // page_turn, ebook_working_set, fresh_memory
  std::string strBook;       // musicbox, picturestory, album or bare
  double dSizeMb = 0;        // the saved book file (start_to_window: the e-book program)
  double dBest = 0;          // seconds; megabytes for working_set and ebook_working_set
  double dMedian = 0;
  double dBaseline = 0;      // what the operation is measured against, in the same unit
  std::string strBaseline;   // what that is
  double dGoal = 0;          // the ratio the row must not exceed; 0 = none
  double dGoalExcess = 0;    // or: how far the best may exceed the baseline; 0 = none
  // A second measure the row may meet instead (publishing: the platform's resource update).
  double dOtherBaseline = 0;
  std::string strOtherBaseline;
  double dOtherGoal = 0;
};

class BenchTable {
 public:
  void Add(const BenchRow& row);
  // Printed rows appear as they are added, so a long run shows progress.
  void PrintHeader() const;
  static void PrintRow(const BenchRow& row);
  bool WriteCsv(const std::wstring& path) const;

  // The best run over the baseline, and over the other baseline.
  static double Ratio(const BenchRow& row);
  static double OtherRatio(const BenchRow& row);
  static bool MeetsGoal(const BenchRow& row);

 private:
  std::vector<BenchRow> m_rows;
};
