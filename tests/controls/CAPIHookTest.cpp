// Import hooks on real modules: two small libraries built with the tests stand for the system's
// modules (the test program's own module is never patched).
#include "controls/CAPIHook.h"

#include <imagehlp.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The library-loading hooks every program of the library carries, in their start-up order.
// Made after the test library is loaded: the test program's own loading calls are not patched,
// so a library it loads is given hooks only by their creation.
struct LoaderHooks {
  CAPIHook loadLibraryA{"Kernel32.dll", "LoadLibraryA", ToProc(&CAPIHook::HookedLoadLibraryA)};
  CAPIHook loadLibraryW{"Kernel32.dll", "LoadLibraryW", ToProc(&CAPIHook::HookedLoadLibraryW)};
  CAPIHook loadLibraryExA{"Kernel32.dll", "LoadLibraryExA", ToProc(&CAPIHook::HookedLoadLibraryExA)};
  CAPIHook loadLibraryExW{"Kernel32.dll", "LoadLibraryExW", ToProc(&CAPIHook::HookedLoadLibraryExW)};
  CAPIHook getProcAddress{"Kernel32.dll", "GetProcAddress", ToProc(&CAPIHook::HookedGetProcAddress)};
};

constexpr int kFakeMetric = 4242;
int WINAPI FakeMetrics(int) { return kFakeMetric; }
int WINAPI OtherFakeMetrics(int) { return kFakeMetric + 1; }

using ProbeMetricsFn = int (*)(int);
using ProbeGetProcAddressFn = FARPROC (*)(HMODULE, LPCSTR);
using ProbeLoadLibraryWFn = HMODULE (*)(LPCWSTR);
using ProbeLoadLibraryExWFn = HMODULE (*)(LPCWSTR, DWORD);

// The import-address-table entry of a function, found by its name in the import name table
// (the hooks find entries by address; this reads them the other way).
PROC ImportEntry(HMODULE module, LPCSTR library, LPCSTR function) {
  ULONG size = 0;
  auto* descriptor = static_cast<PIMAGE_IMPORT_DESCRIPTOR>(
      ::ImageDirectoryEntryToData(module, TRUE, IMAGE_DIRECTORY_ENTRY_IMPORT, &size));
  BYTE* base = reinterpret_cast<BYTE*>(module);
  for (; descriptor && descriptor->Name; ++descriptor) {
    if (::lstrcmpiA(reinterpret_cast<LPCSTR>(base + descriptor->Name), library) != 0) continue;
    auto* names = reinterpret_cast<PIMAGE_THUNK_DATA>(base + descriptor->OriginalFirstThunk);
    auto* entries = reinterpret_cast<PROC*>(base + descriptor->FirstThunk);
    for (int i = 0; names[i].u1.AddressOfData; ++i) {
      if (IMAGE_SNAP_BY_ORDINAL(names[i].u1.Ordinal)) continue;
      auto* byName = reinterpret_cast<PIMAGE_IMPORT_BY_NAME>(base + names[i].u1.AddressOfData);
      if (lstrcmpA(reinterpret_cast<LPCSTR>(byName->Name), function) == 0) return entries[i];
    }
  }
  return nullptr;
}

PROC RealMetrics() {
  return reinterpret_cast<PROC>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetSystemMetrics"));
}

std::wstring BesideTest(const wchar_t* name) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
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

template <typename Fn>
Fn Export(HMODULE module, LPCSTR name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

class CAPIHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    target_ = ::LoadLibraryW(BesideTest(L"pagora_hook_target.dll").c_str());
    ASSERT_NE(nullptr, target_);
    probeMetrics_ = Export<ProbeMetricsFn>(target_, "ProbeMetrics");
    ASSERT_NE(nullptr, probeMetrics_);
    loaderHooks_ = std::make_unique<LoaderHooks>();
  }
  void TearDown() override {
    loaderHooks_.reset();
    ::FreeLibrary(target_);
  }

  HMODULE target_ = nullptr;
  std::unique_ptr<LoaderHooks> loaderHooks_;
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
