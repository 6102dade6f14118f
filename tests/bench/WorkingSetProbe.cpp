/*
 * Measures the memory one book load takes by starting this same program again as a child and
 * reading back what it writes. ProbeWorkingSet builds the command line, waits for the child and
 * parses its result file; RunWorkingSetChild loads the book and writes that file. The two sides
 * share only the switch, the order of the arguments and a line of three numbers in megabytes, so a
 * change to one side has to be made to the other.
 */
#include "tests/bench/WorkingSetProbe.h"

#include "book/BookDataSource.h"
#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "tests/bench/BenchFigures.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"

#include <psapi.h>

#include <cstdio>

namespace {

const wchar_t kChildSwitch[] = L"--working-set";

// The peak never falls while a process lives, which is why it means something only in a process
// that has done nothing else.
SIZE_T WorkingSet(bool bPeak) {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  return bPeak ? counters.PeakWorkingSetSize : counters.WorkingSetSize;
}

// Four bytes a pixel; the leading 4.0 makes the whole product a double, so large sizes do not
// overflow an int.
double PixelBytes(const CRasterImage& image) {
  return image.IsValid() ? 4.0 * image.GetWidth() * image.GetHeight() : 0.0;
}

double DecodedPixelBytes(const BookDocument& doc) {
  double dBytes = 0;
  for (const BookSection& section : doc.sections) {
    dBytes += PixelBytes(section.imgBack);
    for (const BookPage& page : section.arrPages)
      for (const CRasterImage& image : page.arrImage) dBytes += PixelBytes(image);
  }
  return dBytes;
}

// Walks the file in its stored order: header, text (skipped), then the directory entries. Gives 0
// when the header or text cannot be passed; a directory that ends early gives the largest entry
// read so far.
double LargestBlockBytes(const std::wstring& book) {
  BookDataSource source;
  BookFileHeader header;
  if (!source.Open(book.c_str()) || !source.Read(&header, sizeof(header)) ||
      !source.Skip(header.dwTextSize))
    return 0;
  uint32_t nLargest = 0;
  MediaEntry entry;
  for (uint32_t i = 0; i < header.dwEntryCount && source.Read(&entry, sizeof(entry)); ++i)
    nLargest = entry.dwSize > nLargest ? entry.dwSize : nLargest;
  return nLargest;
}

// A backslash before the closing quote would escape it: folders go without their last one.
std::wstring Quoted(std::wstring text) {
  if (!text.empty() && text.back() == L'\\') text.pop_back();
  return L"\"" + text + L"\"";
}

}  // namespace

bool IsWorkingSetChild(int argc, wchar_t** argv) {
  // Five: the program, the switch, the book, the temporary folder and the result file.
  return argc == 5 && wcscmp(argv[1], kChildSwitch) == 0;
}

int RunWorkingSetChild(int argc, wchar_t** argv) {
  if (!IsWorkingSetChild(argc, argv)) return 2;
  const std::wstring book = argv[2];
  TestBookHost host;
  // Puts back the backslash that Quoted took off for the command line.
  host.strTempDir = CString(argv[3]) + L"\\";
  BookDocument doc;
  // Taken after the host and the empty document exist, so that they are not counted as growth.
  const SIZE_T nBefore = WorkingSet(false);
  if (!LoadBook(doc, book.c_str())) return 1;
  // Read before the figures below, because LargestBlockBytes opens the book again.
  const SIZE_T nPeak = WorkingSet(true);
  FILE* result = _wfopen(argv[4], L"w");
  if (!result) return 1;
  fprintf(result, "%.3f %.3f %.3f\n", (static_cast<double>(nPeak) - nBefore) / kMb,
          DecodedPixelBytes(doc) / kMb, LargestBlockBytes(book) / kMb);
  // Buffered text may reach the disk only at the close, so a failed close counts as a failed run.
  return fclose(result) == 0 ? 0 : 1;
}

bool ProbeWorkingSet(const std::wstring& book, const std::wstring& tempDir,
                     WorkingSetFigures& figures) {
  wchar_t szSelf[MAX_PATH];
  GetModuleFileNameW(nullptr, szSelf, MAX_PATH);
  const std::wstring resultPath = tempDir + L"working-set.txt";
  std::wstring command = Quoted(szSelf) + L" " + kChildSwitch + L" " + Quoted(book) + L" " +
                         Quoted(tempDir) + L" " + Quoted(resultPath);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // CreateProcessW may write into its command line, hence the writable string.
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD dwExit = 1;
  GetExitCodeProcess(process.hProcess, &dwExit);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  FILE* result = _wfopen(resultPath.c_str(), L"r");
  bool bRead = false;
  if (result) {
    bRead = fscanf(result, "%lf %lf %lf", &figures.dPeakGrowthMb, &figures.dPixelsMb,
                   &figures.dLargestBlockMb) == 3;
    fclose(result);
  }
  DeleteFileW(resultPath.c_str());
  return dwExit == 0 && bRead;
}
