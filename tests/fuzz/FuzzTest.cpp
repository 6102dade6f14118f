// The mutation harness in the test command: a short run of every target with a fixed seed, the
// failing inputs runs have found (kept as fixtures), and the long run tools/fuzz.sh starts.
#include "book/Scrambler.h"
#include "tests/fuzz/AllocationFailureTarget.h"
#include "platform/atlimage/CKwXImage.h"
#include "tests/fuzz/BookFileTarget.h"
#include "tests/fuzz/BookTextTarget.h"
#include "tests/fuzz/FuzzRunner.h"
#include "tests/fuzz/ImageTarget.h"
#include "tests/fuzz/MediaTextTargets.h"
#include "tests/fuzz/ReaderImageTarget.h"
#include "tests/fuzz/ReaderLoaderTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

namespace {

using TargetMaker = std::function<std::unique_ptr<FuzzTarget>()>;

struct TargetCase {
  const char* pszName;
  TargetMaker make;
  uint64_t nShortRun;  // inputs of the fixed-seed run in the test command
};

const TargetCase kTargets[] = {
    {"book_file", [] { return std::unique_ptr<FuzzTarget>(new BookFileTarget(false)); }, 150},
    {"book_file_scrambled", [] { return std::unique_ptr<FuzzTarget>(new BookFileTarget(true)); }, 150},
    {"book_text", [] { return std::unique_ptr<FuzzTarget>(new BookTextTarget); }, 400},
    {"lrc", [] { return std::unique_ptr<FuzzTarget>(new LyricTarget); }, 400},
    {"id3v1", [] { return std::unique_ptr<FuzzTarget>(new Id3v1Target); }, 400},
    {"dictionary", [] { return std::unique_ptr<FuzzTarget>(new DictionaryTarget); }, 400},
    {"image", [] { return std::unique_ptr<FuzzTarget>(new ImageTarget); }, 400},
    {"reader_loader", [] { return std::unique_ptr<FuzzTarget>(new ReaderLoaderTarget); }, 100},
    {"reader_image", [] { return std::unique_ptr<FuzzTarget>(new ReaderImageTarget); }, 400},
    {"book_file_allocations",
     [] { return std::unique_ptr<FuzzTarget>(new AllocationFailureTarget); }, 1},
};

void PrintTo(const TargetCase& target, std::ostream* pOut) { *pOut << target.pszName; }

std::wstring Environment(const wchar_t* pszName) {
  wchar_t szValue[1024] = {};
  const DWORD n = GetEnvironmentVariableW(pszName, szValue, 1024);
  return n > 0 && n < 1024 ? std::wstring(szValue) : std::wstring();
}

class FuzzShortRun : public testing::TestWithParam<TargetCase> {};

TEST_P(FuzzShortRun, FixedSeedFindsNothing) {
  std::unique_ptr<FuzzTarget> target = GetParam().make();
  FuzzRunOptions options;
  options.nIterations = GetParam().nShortRun;
  options.nSeed = 38;
  options.failureDir = Environment(L"PAGORA_FUZZ_FAILURES");
  const FuzzRunReport report = RunFuzzTarget(*target, options);
  printf("%s\n", report.Describe(target->Name()).c_str());
  EXPECT_EQ(0u, report.nFailures);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzShortRun, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                           return std::string(info.param.pszName);
                         });

// The books of the seeds themselves with every allocation failing in turn, the album of photos
// (read from a private copy) and the book of every media kind, each read, saved and published.
TEST(FuzzAllocationFailure, SeedBooksReadSavedAndPublishedWithEveryAllocationFailing) {
  AllocationFailureTarget target;
  const std::vector<FuzzSeed> seeds = target.MakeSeeds();
  target.CheckEveryInput();
  target.Run(seeds.back().bytes);
  target.Run(seeds[seeds.size() - 2].bytes);
  printf("%s\n", target.Counts().c_str());
}

// Inputs that runs found faulty, kept in fixtures/<target>/: each runs through its target within
// the time bound of the test command's runs, with the target's checks.
TEST(FuzzFixtures, FoundInputsPassTheirTarget) {
  int nRun = 0;
  for (const TargetCase& item : kTargets) {
    const std::wstring folder =
        std::wstring(FUZZ_FIXTURES_DIR) + L"\\" + std::wstring(item.pszName, item.pszName + strlen(item.pszName)) + L"\\";
    WIN32_FIND_DATAW found;
    HANDLE hFind = FindFirstFileW((folder + L"*.bin").c_str(), &found);
    if (hFind == INVALID_HANDLE_VALUE) continue;
    std::unique_ptr<FuzzTarget> target = item.make();
    target->MakeSeeds();
    target->CheckEveryInput();
    do {
      SCOPED_TRACE(testing::Message() << item.pszName << " " << found.cFileName);
      const std::vector<BYTE> input = ScratchFolder::ReadBytes(folder + found.cFileName);
      ASSERT_FALSE(input.empty());
      const DWORD dwStart = GetTickCount();
      target->Run(input);
      EXPECT_LT(GetTickCount() - dwStart, 2000u);
      ++nRun;
    } while (FindNextFileW(hFind, &found));
    FindClose(hFind);
  }
  EXPECT_GT(nRun, 0) << "no fixtures found in " << FUZZ_FIXTURES_DIR;
}

// Reading keeps nothing of what it read: after a warm-up, the same inputs read again and again
// (books accepted and refused, plain and scrambled) leave the process's heaps as they were, on the
// authoring program's path and on the reader's.
class FuzzHeap : public testing::TestWithParam<TargetCase> {};

TEST_P(FuzzHeap, ReadingTheSameInputsAgainKeepsNothing) {
  std::unique_ptr<FuzzTarget> target = GetParam().make();
  const std::vector<FuzzSeed> seeds = target->MakeSeeds();
  std::vector<std::vector<BYTE>> inputs;
  for (uint64_t i = 0; i < 16; ++i) inputs.push_back(MakeFuzzInput(seeds, 38, i));
  for (const FuzzSeed& seed : seeds) inputs.push_back(seed.bytes);
  ASSERT_GT(inputs.size(), 24u);
  for (int nRound = 0; nRound < 3; ++nRound)
    for (const std::vector<BYTE>& input : inputs) target->Run(input);
  const long long nBefore = HeapBusyBytes();
  const int kRounds = 10;
  for (int nRound = 0; nRound < kRounds; ++nRound)
    for (const std::vector<BYTE>& input : inputs) target->Run(input);
  const long long nGrowth = HeapBusyBytes() - nBefore;
  printf("heap growth over %d reads: %lld bytes\n", static_cast<int>(kRounds * inputs.size()), nGrowth);
  EXPECT_LT(nGrowth, 2048) << "bytes kept after " << kRounds * inputs.size() << " reads";
}

INSTANTIATE_TEST_SUITE_P(ReadingPaths, FuzzHeap, testing::Values(kTargets[1], kTargets[7]),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                           return std::string(info.param.pszName);
                         });

// tools/fuzz.sh TARGET [ITERATIONS] [SEED]: the target's long run; failing inputs go to the folder
// the script gives.
TEST(FuzzLongRun, TargetFromEnvironment) {
  const std::wstring target = Environment(L"PAGORA_FUZZ_TARGET");
  if (target.empty()) GTEST_SKIP() << "no PAGORA_FUZZ_TARGET";
  const std::string name(target.begin(), target.end());
  for (const TargetCase& item : kTargets) {
    if (name != item.pszName) continue;
    std::unique_ptr<FuzzTarget> pTarget = item.make();
    FuzzRunOptions options;
    const std::wstring iterations = Environment(L"PAGORA_FUZZ_ITERATIONS");
    const std::wstring seed = Environment(L"PAGORA_FUZZ_SEED");
    const std::wstring first = Environment(L"PAGORA_FUZZ_FIRST");
    const std::wstring timeBound = Environment(L"PAGORA_FUZZ_TIME_BOUND_MS");
    const std::wstring heldBound = Environment(L"PAGORA_FUZZ_HELD_BOUND_MS");
    if (!iterations.empty()) options.nIterations = _wcstoui64(iterations.c_str(), nullptr, 10);
    if (!seed.empty()) options.nSeed = _wcstoui64(seed.c_str(), nullptr, 10);
    if (!first.empty()) options.nFirst = _wcstoui64(first.c_str(), nullptr, 10);
    if (!timeBound.empty()) options.dwTimeBoundMs = wcstoul(timeBound.c_str(), nullptr, 10);
    options.dwHeldBoundMs =
        heldBound.empty() ? pTarget->HeldBoundMs() : wcstoul(heldBound.c_str(), nullptr, 10);
    options.failureDir = Environment(L"PAGORA_FUZZ_FAILURES");
    // One input replayed (a saved failure) gets the checks that a run gives only some inputs.
    if (options.nIterations == 1) pTarget->CheckEveryInput();
    const FuzzRunReport report = RunFuzzTarget(*pTarget, options);
    printf("%s\n", report.Describe(name).c_str());
    EXPECT_EQ(0u, report.nFailures);
    return;
  }
  FAIL() << "no target " << name;
}

}  // namespace
