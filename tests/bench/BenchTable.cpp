/*
 * Collects benchmark rows, printing each as it is added and keeping it for a later CSV. Ratios and
 * the verdict are not stored but computed from the row's figures when needed. A printed line ends
 * in "!" if the row misses its goal; the CSV has the ratio but no verdict.
 */
#include "tests/bench/BenchTable.h"

#include <cstdio>

namespace {

bool IsMegabytes(const BenchRow& row) {
  return row.strOperation == "working_set" || row.strOperation == "ebook_working_set";
}

}  // namespace

void BenchTable::Add(const BenchRow& row) {
  m_rows.push_back(row);
  PrintRow(row);
}

void BenchTable::PrintHeader() const {
  printf("%-17s %-13s %8s %10s %10s %10s  %-22s %7s %6s\n", "operation", "book", "size_MB",
         "best", "median", "baseline", "baseline is", "ratio", "goal");
  fflush(stdout);
}

void BenchTable::PrintRow(const BenchRow& row) {
  const char* unit = IsMegabytes(row) ? "MB" : "s";
  char best[32], median[32], baseline[32], goal[16] = "";
  snprintf(best, sizeof best, "%.4f %s", row.dBest, unit);
  snprintf(median, sizeof median, "%.4f %s", row.dMedian, unit);
  snprintf(baseline, sizeof baseline, "%.4f %s", row.dBaseline, unit);
  if (row.dGoal > 0) snprintf(goal, sizeof goal, "<=%.1f", row.dGoal);
  // Overwrites a ratio goal's text, as MeetsGoal also lets the excess goal take precedence.
  if (row.dGoalExcess > 0) snprintf(goal, sizeof goal, "<=+%.1f %s", row.dGoalExcess, unit);
  char other[96] = "";
  if (row.dOtherBaseline > 0)
    snprintf(other, sizeof other, "  or %.2f x %s (<=%.1f)", OtherRatio(row),
             row.strOtherBaseline.c_str(), row.dOtherGoal);
  printf("%-17s %-13s %8.1f %10s %10s %10s  %-22s %7.2f %6s%s%s\n", row.strOperation.c_str(),
         row.strBook.c_str(), row.dSizeMb, best, median, baseline, row.strBaseline.c_str(),
         Ratio(row), goal, other, MeetsGoal(row) ? "" : " !");
  fflush(stdout);
}

double BenchTable::Ratio(const BenchRow& row) {
  return row.dBaseline > 0 ? row.dBest / row.dBaseline : 0;
}

double BenchTable::OtherRatio(const BenchRow& row) {
  return row.dOtherBaseline > 0 ? row.dBest / row.dOtherBaseline : 0;
}

bool BenchTable::MeetsGoal(const BenchRow& row) {
  // The excess goal decides alone: best 130 against baseline 100 with excess 40 passes, whatever
  // the ratio. A negative best fails.
  if (row.dGoalExcess > 0) return row.dBest >= 0 && row.dBest - row.dBaseline <= row.dGoalExcess;
  // Without its own baseline check, the second measure's ratio of 0 would pass a row that missed
  // the first.
  return row.dGoal <= 0 || Ratio(row) <= row.dGoal ||
         (row.dOtherBaseline > 0 && OtherRatio(row) <= row.dOtherGoal);
}

bool BenchTable::WriteCsv(const std::wstring& path) const {
  FILE* file = _wfopen(path.c_str(), L"w");
  if (!file) return false;
  fprintf(file, "operation,book,size_mb,best_s,median_s,baseline_s,ratio\n");
  for (const BenchRow& row : m_rows)
    fprintf(file, "%s,%s,%.1f,%.6f,%.6f,%.6f,%.3f\n", row.strOperation.c_str(),
            row.strBook.c_str(), row.dSizeMb, row.dBest, row.dMedian, row.dBaseline, Ratio(row));
  // Buffered text may be written out only on closing, so a failed close counts as a failed write.
  return fclose(file) == 0;
}
