// Import hooks on real modules: two small libraries built with the tests stand for the system's
// modules (the test program's own module is never patched).
#include "controls/CAPIHook.h"
#include "controls/CKwLibraryStartup.h"
#include "controls/WindowScrollInfo.h"

#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "HookTestSupport.h"

namespace {

constexpr int kFakeMetric = 4242;
int WINAPI FakeMetrics(int) { return kFakeMetric; }
int WINAPI OtherFakeMetrics(int) { return kFakeMetric + 1; }

using ProbeMetricsFn = int (*)(int);
using ProbeGetProcAddressFn = FARPROC (*)(HMODULE, LPCSTR);
using ProbeLoadLibraryWFn = HMODULE (*)(LPCWSTR);
using ProbeLoadLibraryExWFn = HMODULE (*)(LPCWSTR, DWORD);

PROC RealMetrics() {
  return reinterpret_cast<PROC>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetrics"));
}

std::vector<char> ReadWholeFile(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<char> bytes(::GetFileSize(file, nullptr));
  DWORD read = 0;
  if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
  ::CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

// Counts the looks at the loaded modules that the hook code takes: each walks the address space
// from its bottom. The hook code is linked into the test program, so the program's own import of
// the memory query is pointed at a counter.
class ModuleWalkCounter {
 public:
  using QueryFn = SIZE_T(WINAPI*)(LPCVOID, PMEMORY_BASIC_INFORMATION, SIZE_T);

  ModuleWalkCounter() : slot_(ImportSlot(::GetModuleHandleW(nullptr), "kernel32.dll", "VirtualQuery")) {
    if (!slot_) return;
    real_ = reinterpret_cast<QueryFn>(reinterpret_cast<void (*)()>(*slot_));
    count_ = 0;
    Point(ToProc(&Counting));
  }
  ~ModuleWalkCounter() {
    if (slot_) Point(reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(real_)));
  }
  bool Installed() const { return slot_ != nullptr; }
  int Count() const { return count_; }

 private:
  static SIZE_T WINAPI Counting(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T size) {
    if (!address) ++count_;
    return real_(address, info, size);
  }
  void Point(PROC to) {
    DWORD previous = 0;
    ::VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &previous);
    *slot_ = to;
    ::VirtualProtect(slot_, sizeof *slot_, previous, &previous);
  }

  PROC* slot_;
  static QueryFn real_;
  static int count_;
};
ModuleWalkCounter::QueryFn ModuleWalkCounter::real_ = nullptr;
int ModuleWalkCounter::count_ = 0;

class CAPIHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = ::LoadLibraryW(BesideTest(L"pagora_hook_target.dll").c_str());
    ASSERT_NE(nullptr, target_);
    probeMetrics_ = Export<ProbeMetricsFn>(target_, "ProbeMetrics");
    ASSERT_NE(nullptr, probeMetrics_);
    // The program's start-up object carries the library-loading hooks. Made after the test library
    // is loaded: the test program's own loading calls are not patched, so a library it loads is
    // given hooks only by their creation.
    startup_ = std::make_unique<NS_KwWinCtrl::CKwLibraryStartup>();
  }
  void TearDown() override {
    startup_.reset();
    ::FreeLibrary(target_);
  }

  HMODULE target_ = nullptr;
  std::unique_ptr<NS_KwWinCtrl::CKwLibraryStartup> startup_;
  ProbeMetricsFn probeMetrics_ = nullptr;
};

TEST_F(CAPIHookTest, PatchesOtherModulesUntilDeletedAndNeverTheProgram) {
  const PROC real = RealMetrics();
  HMODULE program = ::GetModuleHandleW(nullptr);
  ASSERT_EQ(real, ImportEntry(target_, "user32.dll", "GetSystemMetrics"));
  const PROC programEntry = ImportEntry(program, "user32.dll", "GetSystemMetrics");
  const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
  {
    CAPIHook hook("User32.dll", "GetSystemMetrics", ToProc(&FakeMetrics));
    EXPECT_EQ(real, hook.GetRealAddress());
    EXPECT_EQ(ToProc(&FakeMetrics), ImportEntry(target_, "user32.dll", "GetSystemMetrics"));
    EXPECT_EQ(kFakeMetric, probeMetrics_(SM_CXSCREEN));
    EXPECT_EQ(programEntry, ImportEntry(program, "user32.dll", "GetSystemMetrics"));
    EXPECT_EQ(screenWidth, ::GetSystemMetrics(SM_CXSCREEN));
  }
  EXPECT_EQ(real, ImportEntry(target_, "user32.dll", "GetSystemMetrics"));
  EXPECT_EQ(screenWidth, probeMetrics_(SM_CXSCREEN));
}

TEST_F(CAPIHookTest, GetProcAddressHandsOutTheReplacementOnlyToPatchedModules) {
  auto probeGetProcAddress = Export<ProbeGetProcAddressFn>(target_, "ProbeGetProcAddress");
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  CAPIHook hook("User32.dll", "GetSystemMetrics", ToProc(&FakeMetrics));
  EXPECT_EQ(ToProc(&FakeMetrics), reinterpret_cast<PROC>(probeGetProcAddress(user32, "GetSystemMetrics")));
  EXPECT_EQ(RealMetrics(), reinterpret_cast<PROC>(::GetProcAddress(user32, "GetSystemMetrics")));
  // Other functions pass through as they are.
  EXPECT_EQ(reinterpret_cast<PROC>(::GetProcAddress(user32, "GetSystemMetricsForDpi")),
            reinterpret_cast<PROC>(probeGetProcAddress(user32, "GetSystemMetricsForDpi")));
}

TEST_F(CAPIHookTest, LibrariesLoadedLaterAreGivenTheHooksUnlessMappedAsData) {
  auto loadW = Export<ProbeLoadLibraryWFn>(target_, "ProbeLoadLibraryW");
  auto loadExW = Export<ProbeLoadLibraryExWFn>(target_, "ProbeLoadLibraryExW");
  const std::wstring latePath = BesideTest(L"pagora_hook_late.dll");
  CAPIHook hook("User32.dll", "GetSystemMetrics", ToProc(&FakeMetrics));

  // As data: the mapping keeps the file's bytes (nothing was written into it).
  HMODULE asData = loadExW(latePath.c_str(), LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(nullptr, asData);
  std::vector<char> bytes = ReadWholeFile(latePath);
  ASSERT_FALSE(bytes.empty());
  const char* mapped = reinterpret_cast<const char*>(reinterpret_cast<ULONG_PTR>(asData) & ~ULONG_PTR(3));
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), mapped));
  ::FreeLibrary(asData);

  for (auto load : {+[](ProbeLoadLibraryWFn w, ProbeLoadLibraryExWFn, LPCWSTR p) { return w(p); },
                    +[](ProbeLoadLibraryWFn, ProbeLoadLibraryExWFn ex, LPCWSTR p) { return ex(p, 0); }}) {
    HMODULE late = load(loadW, loadExW, latePath.c_str());
    ASSERT_NE(nullptr, late);
    EXPECT_EQ(kFakeMetric, Export<ProbeMetricsFn>(late, "ProbeMetrics")(SM_CXSCREEN));
    ::FreeLibrary(late);
  }
}

// The program loads some system libraries on their first call, from its own code, which no hook
// patches: such a library is given the hooks all the same. Its first call is made here, once.
TEST_F(CAPIHookTest, ALibraryLoadedOnItsFirstCallIsGivenTheHooks) {
  ASSERT_EQ(nullptr, ::GetModuleHandleW(L"comdlg32.dll"));
  CAPIHook hook("User32.dll", "GetSystemMetrics", ToProc(&FakeMetrics));
  EXPECT_EQ(0u, ::CommDlgExtendedError());
  HMODULE comdlg32 = ::GetModuleHandleW(L"comdlg32.dll");
  ASSERT_NE(nullptr, comdlg32);
  EXPECT_EQ(ToProc(&FakeMetrics), ImportEntry(comdlg32, "user32.dll", "GetSystemMetrics"));
}

TEST_F(CAPIHookTest, TwoHooksOfOneFunctionEachUndoOnlyTheirOwnRedirection) {
  auto first = std::make_unique<CAPIHook>("User32.dll", "GetSystemMetrics", ToProc(&FakeMetrics));
  auto second = std::make_unique<CAPIHook>("User32.dll", "GetSystemMetrics", ToProc(&OtherFakeMetrics));
  // The second finds no entry holding the real address any more.
  EXPECT_EQ(kFakeMetric, probeMetrics_(SM_CXSCREEN));
  second.reset();
  EXPECT_EQ(kFakeMetric, probeMetrics_(SM_CXSCREEN));
  first.reset();
  EXPECT_EQ(RealMetrics(), ImportEntry(target_, "user32.dll", "GetSystemMetrics"));
}

// Start-up and exit patch or restore a whole group of hooks with one look at the modules, and
// every module still gets each hook of the group.
TEST_F(CAPIHookTest, EachGroupOfHooksLooksAtTheModulesOnce) {
  startup_.reset();
  struct Loader {
    const char* function;
    PROC replacement;
  };
  const Loader loaders[] = {{"LoadLibraryW", ToProc(&CAPIHook::HookedLoadLibraryW)},
                            {"LoadLibraryExW", ToProc(&CAPIHook::HookedLoadLibraryExW)},
                            {"GetProcAddress", ToProc(&CAPIHook::HookedGetProcAddress)}};
  HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const char* const windowFunctions[] = {"SetScrollInfo", "ShowWindow", "DestroyWindow", "MoveWindow"};
  auto real = [](HMODULE module, const char* function) {
    return reinterpret_cast<PROC>(::GetProcAddress(module, function));
  };
  ModuleWalkCounter walks;
  ASSERT_TRUE(walks.Installed());

  startup_ = std::make_unique<NS_KwWinCtrl::CKwLibraryStartup>();
  EXPECT_EQ(1, walks.Count());
  for (const Loader& l : loaders)
    EXPECT_EQ(l.replacement, ImportEntry(target_, "kernel32.dll", l.function)) << l.function;

  NS_KwWinCtrl::InstallScrollApiHooks();
  EXPECT_EQ(2, walks.Count());
  for (const char* f : windowFunctions)
    EXPECT_NE(real(user32, f), ImportEntry(target_, "user32.dll", f)) << f;

  NS_KwWinCtrl::RemoveScrollApiHooks();
  EXPECT_EQ(3, walks.Count());
  for (const char* f : windowFunctions) EXPECT_EQ(real(user32, f), ImportEntry(target_, "user32.dll", f)) << f;

  startup_.reset();
  EXPECT_EQ(4, walks.Count());
  for (const Loader& l : loaders)
    EXPECT_EQ(real(kernel32, l.function), ImportEntry(target_, "kernel32.dll", l.function)) << l.function;
}

TEST_F(CAPIHookTest, AHookOfAMissingFunctionPatchesNothing) {
  const PROC before = ImportEntry(target_, "user32.dll", "GetSystemMetrics");
  {
    CAPIHook hook("User32.dll", "NoSuchFunctionAnywhere", ToProc(&FakeMetrics));
    EXPECT_EQ(nullptr, hook.GetRealAddress());
    EXPECT_EQ(before, ImportEntry(target_, "user32.dll", "GetSystemMetrics"));
    EXPECT_NE(kFakeMetric, probeMetrics_(SM_CXSCREEN));
  }
  EXPECT_EQ(before, ImportEntry(target_, "user32.dll", "GetSystemMetrics"));
}

}  // namespace
