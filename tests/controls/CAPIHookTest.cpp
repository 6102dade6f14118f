// Import hooks on real modules: two small libraries built with the tests stand for the system's
// modules (the test program's own module is never patched).
#include "controls/CAPIHook.h"
#include "controls/CKwLibraryStartup.h"
#include "controls/WindowScrollInfo.h"

#include <commdlg.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HookTestSupport.h"
#include "tests/HangBound.h"

namespace {

constexpr int kFakeMetric = 4242;
int WINAPI FakeMetrics(int) { return kFakeMetric; }
int WINAPI OtherFakeMetrics(int) { return kFakeMetric + 1; }
// Replacements that only pass the call on: a walk may give them to every module of the process.
int WINAPI PassMetrics(int index) { return ::GetSystemMetrics(index); }
BOOL WINAPI PassShowWindow(HWND window, int command) { return ::ShowWindow(window, command); }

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

// The test program's own import of a function pointed at another function while the object
// lives: the hook code is linked into the test program, so its calls of the function go there.
// The function's address is put in `real` first, for the other function to call on.
class RedirectedImport {
 public:
  RedirectedImport(LPCSTR library, LPCSTR function, PROC to, PROC& real)
      : slot_(ImportSlot(::GetModuleHandleW(nullptr), library, function)), real_(slot_ ? *slot_ : nullptr) {
    real = real_;
    if (slot_) Point(to);
  }
  ~RedirectedImport() {
    if (slot_) Point(real_);
  }
  RedirectedImport(const RedirectedImport&) = delete;
  RedirectedImport& operator=(const RedirectedImport&) = delete;

  bool Installed() const { return slot_ != nullptr; }

 private:
  void Point(PROC to) {
    DWORD previous = 0;
    ::VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &previous);
    *slot_ = to;
    ::VirtualProtect(slot_, sizeof *slot_, previous, &previous);
  }

  PROC* slot_;
  PROC real_;
};

template <typename Fn>
Fn AsFunction(PROC address) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
}

// Counts the looks at the loaded modules that the hook code takes: each walks the address space
// from its bottom.
class ModuleWalkCounter {
 public:
  ModuleWalkCounter() { count_ = 0; }
  bool Installed() const { return query_.Installed(); }
  int Count() const { return count_; }

 private:
  using QueryFn = SIZE_T(WINAPI*)(LPCVOID, PMEMORY_BASIC_INFORMATION, SIZE_T);
  static SIZE_T WINAPI Counting(LPCVOID address, PMEMORY_BASIC_INFORMATION info, SIZE_T size) {
    if (!address) ++count_;
    return AsFunction<QueryFn>(real_)(address, info, size);
  }

  static PROC real_;
  static int count_;
  RedirectedImport query_{"kernel32.dll", "VirtualQuery", ToProc(&Counting), real_};
};
PROC ModuleWalkCounter::real_ = nullptr;
int ModuleWalkCounter::count_ = 0;

SIZE_T ImageSize(HMODULE module) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
  return reinterpret_cast<const IMAGE_NT_HEADERS*>(reinterpret_cast<const BYTE*>(module) + dos->e_lfanew)
      ->OptionalHeader.SizeOfImage;
}

// Another thread's FreeLibrary of a module, made while the hook code writes the module's first
// import entry (its page made writable just before): the library given is loaded by the test
// alone, and this drops the test's reference. Whether the module was still loaded after it tells
// whether the hook code held a reference of its own while it read the module.
class UnloadWhileRead {
 public:
  explicit UnloadWhileRead(const std::wstring& path) : path_(path) {
    module_ = ::LoadLibraryW(path_.c_str());
    if (!module_) return;
    size_ = ImageSize(module_);
    instance_ = this;
  }
  ~UnloadWhileRead() { instance_ = nullptr; }
  HMODULE Module() const { return module_; }
  bool Installed() const { return module_ && protect_.Installed(); }
  bool Unloaded() const { return unloaded_; }
  bool StayedWhileRead() const { return stayed_; }

 private:
  using ProtectFn = BOOL(WINAPI*)(LPVOID, SIZE_T, DWORD, PDWORD);
  static BOOL WINAPI Protecting(LPVOID address, SIZE_T size, DWORD protect, PDWORD previous) {
    if (instance_ && !instance_->unloaded_ && instance_->Holds(address)) instance_->Unload();
    return AsFunction<ProtectFn>(real_)(address, size, protect, previous);
  }
  bool Holds(LPCVOID address) const {
    const BYTE* base = reinterpret_cast<const BYTE*>(module_);
    return address >= base && address < base + size_;
  }
  void Unload() {
    unloaded_ = true;
    ::FreeLibrary(module_);
    stayed_ = ::GetModuleHandleW(path_.c_str()) == module_;
    // Gone, the same file maps again at its base (nothing took the range since), so the hook
    // code reading on fails this test by its assertion instead of a fault.
    if (!stayed_) ::LoadLibraryW(path_.c_str());
  }

  std::wstring path_;
  HMODULE module_ = nullptr;
  SIZE_T size_ = 0;
  bool unloaded_ = false;
  bool stayed_ = false;
  static UnloadWhileRead* instance_;
  static PROC real_;
  RedirectedImport protect_{"kernel32.dll", "VirtualProtect", ToProc(&Protecting), real_};
};
UnloadWhileRead* UnloadWhileRead::instance_ = nullptr;
PROC UnloadWhileRead::real_ = nullptr;

// A page where no module is loaded, as a module's range is once another thread has unloaded it
// after a walk listed it: it tells whether anything read it. Its first access clears its guard and
// raises an exception, which is passed over while the object lives (the access is then made).
class WatchedPage {
 public:
  WatchedPage()
      : base_(::VirtualAlloc(nullptr, kSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE | PAGE_GUARD)),
        handler_(::AddVectoredExceptionHandler(1, &PassGuardOver)) {}
  ~WatchedPage() {
    ::RemoveVectoredExceptionHandler(handler_);
    if (base_) ::VirtualFree(base_, 0, MEM_RELEASE);
  }
  HMODULE Base() const { return static_cast<HMODULE>(base_); }
  bool Read() const {
    MEMORY_BASIC_INFORMATION mbi = {};
    return ::VirtualQuery(base_, &mbi, sizeof mbi) == sizeof mbi && !(mbi.Protect & PAGE_GUARD);
  }

 private:
  static constexpr SIZE_T kSize = 0x1000;
  static LONG CALLBACK PassGuardOver(EXCEPTION_POINTERS* exception) {
    return exception->ExceptionRecord->ExceptionCode == STATUS_GUARD_PAGE_VIOLATION ? EXCEPTION_CONTINUE_EXECUTION
                                                                                      : EXCEPTION_CONTINUE_SEARCH;
  }
  void* base_;
  void* handler_;
};

// A fault nothing handles ends the thread that made it, with this code, not the test program.
constexpr DWORD kEndedByFault = 0xFA17;
LONG WINAPI EndFaultedThread(EXCEPTION_POINTERS*) { ::ExitThread(kEndedByFault); }

// Two walks, each on a thread of its own, made to meet in one page of a module's import table.
// The first is held as it puts back the protection of the page after its first write there, and
// the second is started then; the first goes on when the second has made the page writable for a
// write of its own, or asks for the turn, or has ended. A second held at its write goes on once
// the first has put the protection back, and the first goes on again when the second has ended or
// asked for the turn. A fault ends only the thread that made it. Whether the second went on (got
// the turn, or touched the page) before the first, held inside its walk, ended its turn is noted:
// asking for the turn is no waiting for it.
class WalkRace {
 public:
  WalkRace(HMODULE module, std::function<void()> first, std::function<void()> second)
      : module_(module),
        size_(ImageSize(module)),
        first_{std::move(first)},
        second_{std::move(second)},
        secondWritable_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        secondWaits_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        firstRestored_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    instance_ = this;
  }
  ~WalkRace() {
    instance_ = nullptr;
    for (HANDLE handle : {first_.thread, second_.thread, secondWritable_, secondWaits_, firstRestored_})
      if (handle) ::CloseHandle(handle);
  }
  WalkRace(const WalkRace&) = delete;
  WalkRace& operator=(const WalkRace&) = delete;

  // The lock's entries are redirected where the program imports them: a program without them has
  // walks that take no turns.
  bool Installed() const { return protect_.Installed(); }

  // Runs both walks to their ends, both waited for within one hang bound (walks that wait for
  // each other reach it together).
  void Run() {
    const LPTOP_LEVEL_EXCEPTION_FILTER previous = ::SetUnhandledExceptionFilter(EndFaultedThread);
    const DWORD start = ::GetTickCount();
    Start(first_);
    Join(first_, start);
    Join(second_, start);
    ::SetUnhandledExceptionFilter(previous);
  }
  // Whether the second walk reached the first's write: at a write of its own or asking for the turn.
  bool Met() const { return met_; }
  // Whether the second walk got the turn or touched the page before the first's turn ended.
  bool SecondWentOnInFirstsTurn() const { return secondWentOnInFirstsTurn_; }
  const char* FirstEnd() const { return first_.end; }
  const char* SecondEnd() const { return second_.end; }

 private:
  struct Walk {
    std::function<void()> work;
    std::atomic<DWORD> id{0};
    HANDLE thread = nullptr;
    const char* end = "was not started";
  };

  static DWORD WINAPI RunWalk(void* walk) {
    static_cast<Walk*>(walk)->id = ::GetCurrentThreadId();
    static_cast<Walk*>(walk)->work();
    return 0;
  }
  static void Start(Walk& walk) {
    walk.thread = ::CreateThread(nullptr, 0, &RunWalk, &walk, 0, nullptr);
    if (walk.thread) walk.end = "did not end";
  }
  static void Join(Walk& walk, DWORD start) {
    const DWORD waited = ::GetTickCount() - start;
    if (!walk.thread || ::WaitForSingleObject(walk.thread, waited < kHangMs ? kHangMs - waited : 0) != WAIT_OBJECT_0)
      return;
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeThread(walk.thread, &code);
    walk.end = code == kEndedByFault ? "faulted" : "ended";
  }
  // Waits within the hang bound for one of the events or the second walk's end; whether one came.
  bool WaitForSecond(std::initializer_list<HANDLE> events) const {
    std::vector<HANDLE> handles(events);
    handles.push_back(second_.thread);
    return ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, kHangMs) <
           WAIT_OBJECT_0 + events.size();
  }

  using ProtectFn = BOOL(WINAPI*)(LPVOID, SIZE_T, DWORD, PDWORD);
  static BOOL WINAPI Protecting(LPVOID address, SIZE_T size, DWORD protect, PDWORD previous) {
    const auto real = AsFunction<ProtectFn>(realProtect_);
    WalkRace* race = instance_;
    if (!race || !race->Holds(address)) return real(address, size, protect, previous);
    const DWORD thread = ::GetCurrentThreadId();
    if (thread == race->first_.id && ++race->firstCalls_ == 2) {
      Start(race->second_);
      race->met_ = race->second_.thread && race->WaitForSecond({race->secondWritable_, race->secondWaits_});
      const BOOL done = real(address, size, protect, previous);
      ::SetEvent(race->firstRestored_);
      if (race->second_.thread) race->WaitForSecond({race->secondWaits_});
      return done;
    }
    if (thread == race->second_.id) race->NoteSecondGoesOn();
    if (thread == race->second_.id && !race->secondHeld_) {
      race->secondHeld_ = true;
      const BOOL done = real(address, size, protect, previous);
      ::SetEvent(race->secondWritable_);
      ::WaitForSingleObject(race->firstRestored_, kHangMs);
      return done;
    }
    return real(address, size, protect, previous);
  }
  using LockFn = VOID(WINAPI*)(PSRWLOCK);
  static VOID WINAPI Acquiring(PSRWLOCK lock) {
    WalkRace* race = instance_;
    const bool second = race && ::GetCurrentThreadId() == race->second_.id;
    if (second) ::SetEvent(race->secondWaits_);
    AsFunction<LockFn>(realAcquire_)(lock);
    if (second) race->NoteSecondGoesOn();
  }
  // The first's turn ends when it lets the lock go after it was held in its write (a lock let go
  // before the writes is no turn over them); noted before, as the second walk may get it at once.
  static VOID WINAPI Releasing(PSRWLOCK lock) {
    WalkRace* race = instance_;
    if (race && ::GetCurrentThreadId() == race->first_.id && race->firstCalls_ >= 2) race->firstTurnEnded_ = true;
    AsFunction<LockFn>(realRelease_)(lock);
  }
  void NoteSecondGoesOn() {
    if (!firstTurnEnded_) secondWentOnInFirstsTurn_ = true;
  }
  bool Holds(LPCVOID address) const {
    const BYTE* base = reinterpret_cast<const BYTE*>(module_);
    return address >= base && address < base + size_;
  }

  HMODULE module_;
  SIZE_T size_;
  Walk first_;
  Walk second_;
  HANDLE secondWritable_;
  HANDLE secondWaits_;
  HANDLE firstRestored_;
  int firstCalls_ = 0;
  bool secondHeld_ = false;
  bool met_ = false;
  std::atomic<bool> firstTurnEnded_{false};
  std::atomic<bool> secondWentOnInFirstsTurn_{false};
  static WalkRace* instance_;
  static PROC realProtect_;
  static PROC realAcquire_;
  static PROC realRelease_;
  RedirectedImport protect_{"kernel32.dll", "VirtualProtect", ToProc(&Protecting), realProtect_};
  RedirectedImport acquire_{"kernel32.dll", "AcquireSRWLockExclusive", ToProc(&Acquiring), realAcquire_};
  RedirectedImport release_{"kernel32.dll", "ReleaseSRWLockExclusive", ToProc(&Releasing), realRelease_};
};
WalkRace* WalkRace::instance_ = nullptr;
PROC WalkRace::realProtect_ = nullptr;
PROC WalkRace::realAcquire_ = nullptr;
PROC WalkRace::realRelease_ = nullptr;

// The loader's lock, held by the thread that makes the object while it lives, as a library's
// start-up code holds it.
class LoaderLock {
 public:
  LoaderLock() {
    const auto lock = AsFunction<LockFn>(NtdllFunction("LdrLockLoaderLock"));
    ULONG disposition = 0;
    held_ = lock && lock(0, &disposition, &cookie_) >= 0;
  }
  ~LoaderLock() {
    if (held_) AsFunction<UnlockFn>(NtdllFunction("LdrUnlockLoaderLock"))(0, cookie_);
  }
  LoaderLock(const LoaderLock&) = delete;
  LoaderLock& operator=(const LoaderLock&) = delete;
  bool Held() const { return held_; }

 private:
  using LockFn = LONG(WINAPI*)(ULONG, ULONG*, ULONG_PTR*);
  using UnlockFn = LONG(WINAPI*)(ULONG, ULONG_PTR);
  static PROC NtdllFunction(LPCSTR name) {
    return reinterpret_cast<PROC>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), name));
  }
  ULONG_PTR cookie_ = 0;
  bool held_ = false;
};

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

// A module that another thread unloads while a walk reads its import table stays loaded until the
// read ends, and goes then: the walk keeps no reference.
TEST_F(CAPIHookTest, AModuleUnloadedWhileAWalkReadsItStaysUntilTheReadEnds) {
  const std::wstring latePath = BesideTest(L"pagora_hook_late.dll");
  UnloadWhileRead unload(latePath);
  ASSERT_TRUE(unload.Installed());
  {
    CAPIHook hook("User32.dll", "GetSystemMetrics", ToProc(&FakeMetrics));
    ASSERT_TRUE(unload.Unloaded()) << "the walk wrote no import entry of the library";
    EXPECT_TRUE(unload.StayedWhileRead());
  }
  EXPECT_EQ(nullptr, ::GetModuleHandleW(latePath.c_str()));
}

// A module listed by a walk and unloaded before it is read: its range is not read.
TEST_F(CAPIHookTest, WhereNoModuleIsLoadedAnyMoreNothingIsRead) {
  WatchedPage page;
  ASSERT_NE(nullptr, page.Base());
  const CAPIHook::SImportReplacement replacement = {"User32.dll", RealMetrics(), ToProc(&FakeMetrics)};
  CAPIHook::ReplaceInModule(&replacement, 1, page.Base());
  EXPECT_FALSE(page.Read());
}

// A walk for a library loaded on the user-interface thread and one for a library loaded on first
// use on another thread, meeting in an import page that is read-only, as the system's libraries
// have theirs: the second writes only once the first has put the page's protection back, so no
// write faults and the page ends read-only with every entry written.
TEST_F(CAPIHookTest, TwoWalksOnTwoThreadsWriteOnePageOneAfterTheOther) {
  PROC* const metricsSlot = ImportSlot(target_, "user32.dll", "GetSystemMetrics");
  PROC* const showSlot = ImportSlot(target_, "user32.dll", "ShowWindow");
  ASSERT_TRUE(metricsSlot && showSlot);
  SYSTEM_INFO system = {};
  ::GetSystemInfo(&system);
  const auto page = [&](PROC* slot) { return reinterpret_cast<ULONG_PTR>(slot) / system.dwPageSize; };
  ASSERT_EQ(page(metricsSlot), page(showSlot)) << "the two entries lie on two pages";
  DWORD previous = 0;
  ASSERT_TRUE(::VirtualProtect(metricsSlot, sizeof *metricsSlot, PAGE_READONLY, &previous));
  // Made, not yet patched: the walks for new libraries give them to the library.
  CAPIHook metrics("User32.dll", "GetSystemMetrics", ToProc(&PassMetrics), CAPIHook::kDeferPatching);
  CAPIHook show("User32.dll", "ShowWindow", ToProc(&PassShowWindow), CAPIHook::kDeferPatching);
  {
    WalkRace race(target_, [this] { CAPIHook::FixupNewModule(target_, 0); }, [] { CAPIHook::FixupAllModules(); });
    ASSERT_TRUE(race.Installed());
    race.Run();
    EXPECT_TRUE(race.Met()) << "the second walk did not reach the first's page";
    EXPECT_FALSE(race.SecondWentOnInFirstsTurn()) << "the second walk did not wait for the first to end";
    EXPECT_STREQ("ended", race.FirstEnd());
    EXPECT_STREQ("ended", race.SecondEnd());
  }
  EXPECT_EQ(ToProc(&PassMetrics), *metricsSlot);
  EXPECT_EQ(ToProc(&PassShowWindow), *showSlot);
  MEMORY_BASIC_INFORMATION mbi = {};
  ASSERT_EQ(sizeof mbi, ::VirtualQuery(metricsSlot, &mbi, sizeof mbi));
  EXPECT_EQ(static_cast<DWORD>(PAGE_READONLY), mbi.Protect);
  // Marked patched, so their ends restore every entry the walks wrote.
  CAPIHook* const hooks[] = {&metrics, &show};
  CAPIHook::PatchAll(hooks, 2);
}

// A thread in the loader's lock, as a library's start-up code loading another library, that waits
// for a walk to end does not stop the walk: the walk ends, and so does the thread.
TEST_F(CAPIHookTest, AWalkEndsWhileAThreadInTheLoadersLockWaitsForIt) {
  CAPIHook metrics("User32.dll", "GetSystemMetrics", ToProc(&PassMetrics), CAPIHook::kDeferPatching);
  bool inLoaderLock = false;
  {
    WalkRace race(target_, [] { CAPIHook::FixupAllModules(); }, [&] {
      LoaderLock lock;
      inLoaderLock = lock.Held();
      CAPIHook::FixupNewModule(target_, 0);
    });
    ASSERT_TRUE(race.Installed());
    race.Run();
    EXPECT_TRUE(race.Met()) << "the thread in the loader's lock did not ask for the walk's turn";
    EXPECT_FALSE(race.SecondWentOnInFirstsTurn()) << "the thread in the loader's lock did not wait for the walk";
    EXPECT_STREQ("ended", race.FirstEnd());
    EXPECT_STREQ("ended", race.SecondEnd());
  }
  EXPECT_TRUE(inLoaderLock);
  EXPECT_EQ(ToProc(&PassMetrics), ImportEntry(target_, "user32.dll", "GetSystemMetrics"));
  CAPIHook* const hooks[] = {&metrics};
  CAPIHook::PatchAll(hooks, 1);
}

}  // namespace
