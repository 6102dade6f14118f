#include "controls/CAPIHook.h"

#include "controls/DelayLoadFailure.h"  // and <delayimp.h>, which has no include guard

#include <memory>
#include <type_traits>
#include <vector>

CAPIHook* CAPIHook::sm_pHead = nullptr;

namespace {

// The module that holds this code: never patched.
HMODULE ModuleOfThisCode() {
  MEMORY_BASIC_INFORMATION mbi = {};
  if (!::VirtualQuery(reinterpret_cast<const void*>(&ModuleOfThisCode), &mbi, sizeof mbi)) return nullptr;
  return static_cast<HMODULE>(mbi.AllocationBase);
}

// A module handle of LoadLibraryEx with a data-file or image-resource flag has its low bits set:
// no import table can be read from it.
bool IsMappedAsImage(HMODULE hModule) { return (reinterpret_cast<ULONG_PTR>(hModule) & 3) == 0; }

// The bases of the images mapped in the process, found by walking the address space from its
// bottom: each image starts a region at its allocation base. The walk stays in the process (a
// system module snapshot costs several round trips to the Wine server for each module). No
// reference is taken: another thread may unload any of them before it is read (ReplaceInModule
// holds each while it reads it).
std::vector<HMODULE> MappedImages() {
  std::vector<HMODULE> images;
  MEMORY_BASIC_INFORMATION mbi = {};
  for (const BYTE* address = nullptr; ::VirtualQuery(address, &mbi, sizeof mbi) == sizeof mbi;) {
    if (mbi.Type == MEM_IMAGE && mbi.BaseAddress == mbi.AllocationBase)
      images.push_back(static_cast<HMODULE>(mbi.BaseAddress));
    const BYTE* next = static_cast<const BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
    if (next <= address) break;
    address = next;
  }
  return images;
}

// A reference on the module loaded at `base`, which keeps it mapped until the reference goes;
// empty when no module is loaded there (one unloaded since it was listed, memory that is no
// module). The file dialog loads and unloads modules on threads of its own while a walk reads.
using ModuleReference = std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&::FreeLibrary)>;
ModuleReference HoldModuleAt(HMODULE base) {
  HMODULE hModule = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(base), &hModule))
    hModule = nullptr;
  ModuleReference held(hModule, &::FreeLibrary);
  // An address inside another module finds that module, which is not the one asked for.
  if (hModule != base) held.reset();
  return held;
}

// References on those of the modules still loaded as images, but `hExcluded`.
std::vector<ModuleReference> HoldModules(const std::vector<HMODULE>& modules, HMODULE hExcluded) {
  std::vector<ModuleReference> held;
  for (HMODULE hModule : modules) {
    if (!hModule || hModule == hExcluded || !IsMappedAsImage(hModule)) continue;
    ModuleReference reference = HoldModuleAt(hModule);
    if (reference) held.push_back(std::move(reference));
  }
  return held;
}

// Import walks, and changes of the hook list they read, take turns. A walk runs on whichever
// thread needs it: the user-interface thread patching or restoring a group of hooks, the thread
// that first calls a library loaded on first use (the delay-load notice), any thread in a hooked
// loader. Each write makes its page writable and then puts back the protection it found: two
// writes on one page at once leave it read-only under the other's store, which faults, or writable
// for good.
//
// The turn is the innermost lock of the process: its holder waits for nothing else, above all not
// for the loader's lock. A hooked loader may be entered by a thread that already holds the
// loader's lock (a library's start-up code loading another) and then wait for the turn; had the
// turn's holder to wait for the loader's lock, to take or drop a module reference, each would wait
// for the other for good. So a walk holds a reference on every module it will read before it
// takes the turn, reads and writes their tables in the turn, and drops the references after it.
// (Holding the loader's lock across a walk instead would stop every thread's loads and starts.)
// A module mapped after the walk listed the modules is given the hooks by the load that maps it.
SRWLOCK g_turn = SRWLOCK_INIT;
using Turn = std::unique_ptr<SRWLOCK, decltype(&::ReleaseSRWLockExclusive)>;
Turn TakeTurn() {
  ::AcquireSRWLockExclusive(&g_turn);
  return Turn(&g_turn, &::ReleaseSRWLockExclusive);
}
// Reading the hook list beside other readers: only a walk or a change of the list waits for it.
Turn ShareTurn() {
  ::AcquireSRWLockShared(&g_turn);
  return Turn(&g_turn, &::ReleaseSRWLockShared);
}

// The module's import descriptors, read from its headers as the loader laid them out.
PIMAGE_IMPORT_DESCRIPTOR ImportDescriptors(HMODULE hModule) {
  BYTE* base = reinterpret_cast<BYTE*>(hModule);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE ||
      nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC ||
      nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
    return nullptr;
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress || !imports.Size) return nullptr;
  return reinterpret_cast<PIMAGE_IMPORT_DESCRIPTOR>(base + imports.VirtualAddress);
}

void WriteImportEntry(PROC* entry, PROC value) {
  DWORD previous = 0;
  if (!::VirtualProtect(entry, sizeof *entry, PAGE_EXECUTE_WRITECOPY, &previous)) return;
  // A plain store into the page just made writable: WriteProcessMemory would make every entry
  // a round trip through the system (under Wine a server call) for each of the many entries
  // patched at start-up.
  *entry = value;
  ::VirtualProtect(entry, sizeof *entry, previous, &previous);
}

// The replacements in one module that a reference holds, in the walk's turn.
void ReplaceInHeldModule(const CAPIHook::SImportReplacement* replacements, int count, HMODULE hModCaller) {
  PIMAGE_IMPORT_DESCRIPTOR descriptor = ImportDescriptors(hModCaller);
  if (!descriptor) return;
  BYTE* base = reinterpret_cast<BYTE*>(hModCaller);
  // Each replacement looks in the first table that names its library and changes the first entry
  // there that holds its current address; the module's tables are read once for all of them.
  std::vector<bool> done(count, false);
  for (; descriptor->Name; ++descriptor) {
    const LPCSTR pszImported = reinterpret_cast<LPCSTR>(base + descriptor->Name);
    std::vector<int> here;
    for (int i = 0; i < count; ++i) {
      // A function that was not found has no entry; its null address would match a table's end.
      if (!done[i] && replacements[i].pfnCurrent &&
          ::lstrcmpiA(pszImported, replacements[i].pszModuleName) == 0) {
        here.push_back(i);
        done[i] = true;
      }
    }
    if (here.empty() || !descriptor->FirstThunk) continue;
    // Entries of the import address table are pointer-sized (IMAGE_THUNK_DATA of the image's kind).
    std::vector<bool> replaced(here.size(), false);
    // In the given order, as one replacement after the other would change the entry.
    for (PROC* entry = reinterpret_cast<PROC*>(base + descriptor->FirstThunk); *entry; ++entry) {
      PROC value = *entry;
      for (size_t j = 0; j < here.size(); ++j) {
        const CAPIHook::SImportReplacement& r = replacements[here[j]];
        if (!replaced[j] && value == r.pfnCurrent) {
          value = r.pfnNew;
          replaced[j] = true;
        }
      }
      if (value != *entry) WriteImportEntry(entry, value);
    }
  }
}

// One walk: the replacements `list` gives, read in the turn, made in every held module.
template <typename ListReplacements>
void ReplaceInHeldModules(const std::vector<ModuleReference>& held, ListReplacements list) {
  const Turn turn = TakeTurn();
  const std::vector<CAPIHook::SImportReplacement> replacements = list();
  if (replacements.empty()) return;
  for (const ModuleReference& module : held)
    ReplaceInHeldModule(replacements.data(), static_cast<int>(replacements.size()), module.get());
}

// Replacements a caller gives, as a walk reads them.
auto Given(const CAPIHook::SImportReplacement* replacements, int count) {
  return [=] { return std::vector<CAPIHook::SImportReplacement>(replacements, replacements + count); };
}

// A library the program loads when it first calls it is loaded by the program's own code, which
// no hook sees: the notice the delay-load helper gives before each such load loads it here, and
// the library and those it brought get the hooks, as at start-up.
FARPROC WINAPI LoadDelayedLibrary(unsigned notice, PDelayLoadInfo info) {
  if (notice != dliNotePreLoadLibrary) return nullptr;
  HMODULE hModule = ::LoadLibraryA(info->szDll);
  if (hModule) CAPIHook::FixupAllModules();
  return reinterpret_cast<FARPROC>(hModule);
}

}  // namespace

// The toolchain's delay-load helper asks these variables (their defaults come from other units of
// its library, which the linker then leaves out).
PfnDliHook __pfnDliNotifyHook2 = &LoadDelayedLibrary;
PfnDliHook __pfnDliFailureHook2 = &DelayLoadFailure::OnFailure;

CAPIHook::CAPIHook(LPCSTR pszModuleName, LPCSTR pszFuncName, PROC pfnHook)
    : CAPIHook(pszModuleName, pszFuncName, pfnHook, kDeferPatching) {
  CAPIHook* self = this;
  PatchAll(&self, 1);
}

CAPIHook::CAPIHook(LPCSTR pszModuleName, LPCSTR pszFuncName, PROC pfnHook, DeferPatching)
    : m_pszModuleName(pszModuleName),
      m_pszFuncName(pszFuncName),
      m_pfnOrig(nullptr),
      m_pfnHook(pfnHook),
      m_bExcludeAPIHookMod(TRUE),
      m_pNext(nullptr) {
  {
    const Turn turn = TakeTurn();
    m_pNext = sm_pHead;
    sm_pHead = this;
  }
  HMODULE hModule = ::GetModuleHandleA(pszModuleName);
  if (!hModule) hModule = ::LoadLibraryA(pszModuleName);
  if (hModule) m_pfnOrig = reinterpret_cast<PROC>(::GetProcAddress(hModule, pszFuncName));
}

CAPIHook::~CAPIHook() {
  CAPIHook* self = this;
  UnpatchAll(&self, 1);
  const Turn turn = TakeTurn();
  CAPIHook** link = &sm_pHead;
  while (*link && *link != this) link = &(*link)->m_pNext;
  if (*link) *link = m_pNext;
}

void CAPIHook::PatchAll(CAPIHook* const* hooks, int count) { SetPatched(hooks, count, true); }

void CAPIHook::UnpatchAll(CAPIHook* const* hooks, int count) { SetPatched(hooks, count, false); }

void CAPIHook::SetPatched(CAPIHook* const* hooks, int count, bool bPatched) {
  std::vector<SImportReplacement> replacements;
  for (int i = 0; i < count; ++i) {
    CAPIHook* hook = hooks[i];
    if (!hook || hook->m_bPatched == bPatched) continue;
    replacements.push_back(bPatched ? hook->Patching() : hook->Restoring());
    hook->m_bPatched = bPatched;
  }
  // Every hook of the program leaves its own module out.
  if (!replacements.empty())
    ReplaceInAllModules(replacements.data(), static_cast<int>(replacements.size()), TRUE);
}

void CAPIHook::ReplaceInAllModules(const SImportReplacement* replacements, int count,
                                   BOOL bExcludeAPIHookMod) {
  ReplaceInHeldModules(HoldModules(MappedImages(), bExcludeAPIHookMod ? ModuleOfThisCode() : nullptr),
                       Given(replacements, count));
}

void CAPIHook::ReplaceInModule(const SImportReplacement* replacements, int count,
                               HMODULE hModCaller) {
  ReplaceInHeldModules(HoldModules({hModCaller}, nullptr), Given(replacements, count));
}

std::vector<CAPIHook::SImportReplacement> CAPIHook::ListPatchings() {
  std::vector<SImportReplacement> replacements;
  for (CAPIHook* hook = sm_pHead; hook; hook = hook->m_pNext) replacements.push_back(hook->Patching());
  return replacements;
}

void CAPIHook::FixupNewModule(HMODULE hModule, DWORD dwFlags) {
  if (dwFlags & LOAD_LIBRARY_AS_DATAFILE) return;
  ReplaceInHeldModules(HoldModules({hModule}, nullptr), &ListPatchings);
}

void CAPIHook::FixupAllModules() {
  // A module patched already holds no original address, so only the new ones change.
  ReplaceInHeldModules(HoldModules(MappedImages(), ModuleOfThisCode()), &ListPatchings);
}

// The replacements are entered from other modules' code, on any thread; they throw nothing.
HMODULE WINAPI CAPIHook::HookedLoadLibraryA(LPCSTR pszModulePath) {
  HMODULE hModule = ::LoadLibraryA(pszModulePath);
  FixupNewModule(hModule, 0);
  return hModule;
}

HMODULE WINAPI CAPIHook::HookedLoadLibraryW(LPCWSTR pszModulePath) {
  HMODULE hModule = ::LoadLibraryW(pszModulePath);
  FixupNewModule(hModule, 0);
  return hModule;
}

HMODULE WINAPI CAPIHook::HookedLoadLibraryExA(LPCSTR pszModulePath, HANDLE hFile, DWORD dwFlags) {
  HMODULE hModule = ::LoadLibraryExA(pszModulePath, hFile, dwFlags);
  FixupNewModule(hModule, dwFlags);
  return hModule;
}

HMODULE WINAPI CAPIHook::HookedLoadLibraryExW(LPCWSTR pszModulePath, HANDLE hFile, DWORD dwFlags) {
  HMODULE hModule = ::LoadLibraryExW(pszModulePath, hFile, dwFlags);
  FixupNewModule(hModule, dwFlags);
  return hModule;
}

FARPROC WINAPI CAPIHook::HookedGetProcAddress(HMODULE hModule, LPCSTR pszProcName) {
  FARPROC pfn = ::GetProcAddress(hModule, pszProcName);
  const Turn turn = ShareTurn();
  for (CAPIHook* hook = sm_pHead; hook; hook = hook->m_pNext) {
    if (pfn && reinterpret_cast<PROC>(pfn) == hook->m_pfnOrig) return reinterpret_cast<FARPROC>(hook->m_pfnHook);
  }
  return pfn;
}
