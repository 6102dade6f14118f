#include "controls/CAPIHook.h"

#include <imagehlp.h>
#include <tlhelp32.h>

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

void WriteImportEntry(PROC* entry, PROC value) {
  DWORD previous = 0;
  if (!::VirtualProtect(entry, sizeof *entry, PAGE_EXECUTE_WRITECOPY, &previous)) return;
  // A plain store into the page just made writable: WriteProcessMemory would make every entry
  // a round trip through the system (under Wine a server call) for each of the many entries
  // patched at start-up.
  *entry = value;
  ::VirtualProtect(entry, sizeof *entry, previous, &previous);
}

}  // namespace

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
      m_pNext(sm_pHead) {
  sm_pHead = this;
  HMODULE hModule = ::GetModuleHandleA(pszModuleName);
  if (!hModule) hModule = ::LoadLibraryA(pszModuleName);
  if (hModule) m_pfnOrig = reinterpret_cast<PROC>(::GetProcAddress(hModule, pszFuncName));
}

CAPIHook::~CAPIHook() {
  CAPIHook* self = this;
  UnpatchAll(&self, 1);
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
  HMODULE hExcluded = bExcludeAPIHookMod ? ModuleOfThisCode() : nullptr;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, ::GetCurrentProcessId());
  if (snapshot == INVALID_HANDLE_VALUE) return;
  MODULEENTRY32W me = {};
  me.dwSize = sizeof me;
  for (BOOL more = ::Module32FirstW(snapshot, &me); more; more = ::Module32NextW(snapshot, &me)) {
    if (me.hModule == hExcluded) continue;
    for (int i = 0; i < count; ++i) {
      const SImportReplacement& r = replacements[i];
      ReplaceInOneModule(r.pszModuleName, r.pfnCurrent, r.pfnNew, me.hModule);
    }
  }
  ::CloseHandle(snapshot);
}

void CAPIHook::ReplaceInOneModule(LPCSTR pszModuleName, PROC pfnCurrent, PROC pfnNew,
                                  HMODULE hModCaller) {
  // A function that was not found has no entry; its null address would match a table's end.
  if (!pfnCurrent || !hModCaller || !IsMappedAsImage(hModCaller)) return;
  ULONG size = 0;
  auto* descriptor = static_cast<PIMAGE_IMPORT_DESCRIPTOR>(
      ::ImageDirectoryEntryToData(hModCaller, TRUE, IMAGE_DIRECTORY_ENTRY_IMPORT, &size));
  if (!descriptor) return;
  BYTE* base = reinterpret_cast<BYTE*>(hModCaller);
  for (; descriptor->Name; ++descriptor) {
    if (::lstrcmpiA(reinterpret_cast<LPCSTR>(base + descriptor->Name), pszModuleName) == 0) break;
  }
  if (!descriptor->Name || !descriptor->FirstThunk) return;
  // Entries of the import address table are pointer-sized (IMAGE_THUNK_DATA of the image's kind).
  for (PROC* entry = reinterpret_cast<PROC*>(base + descriptor->FirstThunk); *entry; ++entry) {
    if (*entry == pfnCurrent) {
      WriteImportEntry(entry, pfnNew);
      return;
    }
  }
}

void CAPIHook::FixupNewModule(HMODULE hModule, DWORD dwFlags) {
  if (!hModule || (dwFlags & LOAD_LIBRARY_AS_DATAFILE)) return;
  for (CAPIHook* hook = sm_pHead; hook; hook = hook->m_pNext) {
    ReplaceInOneModule(hook->m_pszModuleName, hook->m_pfnOrig, hook->m_pfnHook, hModule);
  }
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
  for (CAPIHook* hook = sm_pHead; hook; hook = hook->m_pNext) {
    if (pfn && reinterpret_cast<PROC>(pfn) == hook->m_pfnOrig) return reinterpret_cast<FARPROC>(hook->m_pfnHook);
  }
  return pfn;
}
