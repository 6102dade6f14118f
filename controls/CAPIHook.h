// Redirects one exported function of a system library to a replacement of the program, by
// rewriting the import-table entry of that function in every loaded module but the one holding
// this code: the program's own calls always reach the real function, so a replacement calls the
// real function simply by name.
#pragma once
#include <windows.h>

#include <type_traits>
#include <vector>

// Any function as the address an import table holds (through void (*)(), the one function type
// every other converts to without a warning).
template <typename Function>
PROC ToProc(Function* function) {
  static_assert(std::is_function_v<Function>, "a function");
  return reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(function));
}

class CAPIHook {
 public:
  // The names must live as long as the hook (string constants).
  CAPIHook(LPCSTR pszModuleName, LPCSTR pszFuncName, PROC pfnHook);
  // Joins the hook list without patching yet: hooks made together are patched by one PatchAll,
  // which looks at the loaded modules once for all of them (a look costs tens of milliseconds).
  enum DeferPatching { kDeferPatching };
  CAPIHook(LPCSTR pszModuleName, LPCSTR pszFuncName, PROC pfnHook, DeferPatching);
  // Restores its entries in every module unless UnpatchAll already did, then leaves the list.
  virtual ~CAPIHook();

  // One look at the loaded modules patches (restores) every given hook not yet patched
  // (restored); each module gets the hooks in the given order, as one hook after the other would.
  static void PatchAll(CAPIHook* const* hooks, int count);
  static void UnpatchAll(CAPIHook* const* hooks, int count);

  PROC GetRealAddress() const { return m_pfnOrig; }
  PROC GetReplacement() const { return m_pfnHook; }

  // Replacements, each as ReplaceInModule makes it, in every loaded module (one walk of them).
  // Walks run one at a time, whichever threads ask, and wait for no thread in the loader.
  struct SImportReplacement {
    LPCSTR pszModuleName;
    PROC pfnCurrent;
    PROC pfnNew;
  };
  static void ReplaceInAllModules(const SImportReplacement* replacements, int count,
                                  BOOL bExcludeAPIHookMod);
  // The replacements in one module, whose import tables are read once for all of them: each
  // changes the first entry holding its current address in the first table naming its library.
  // The module is held by a reference while it is read, so no other thread unloads it meanwhile;
  // an address where no module is loaded any more is not read.
  static void ReplaceInModule(const SImportReplacement* replacements, int count,
                              HMODULE hModCaller);
  // Gives a library loaded after the hooks were made every hook of the list.
  static void FixupNewModule(HMODULE hModule, DWORD dwFlags);
  // Gives every loaded module every hook of the list: after a load that may have brought several.
  static void FixupAllModules();

  static HMODULE WINAPI HookedLoadLibraryA(LPCSTR pszModulePath);
  static HMODULE WINAPI HookedLoadLibraryW(LPCWSTR pszModulePath);
  static HMODULE WINAPI HookedLoadLibraryExA(LPCSTR pszModulePath, HANDLE hFile, DWORD dwFlags);
  static HMODULE WINAPI HookedLoadLibraryExW(LPCWSTR pszModulePath, HANDLE hFile, DWORD dwFlags);
  static FARPROC WINAPI HookedGetProcAddress(HMODULE hModule, LPCSTR pszProcName);

  CAPIHook(const CAPIHook&) = delete;
  CAPIHook& operator=(const CAPIHook&) = delete;

 private:
  LPCSTR m_pszModuleName;
  LPCSTR m_pszFuncName;
  PROC m_pfnOrig;
  PROC m_pfnHook;
  BOOL m_bExcludeAPIHookMod;
  CAPIHook* m_pNext;
  bool m_bPatched = false;

  // Every hook of the list as its patching, in list order (in a walk's turn, as the list changes
  // in it).
  static std::vector<SImportReplacement> ListPatchings();
  SImportReplacement Patching() const { return {m_pszModuleName, m_pfnOrig, m_pfnHook}; }
  SImportReplacement Restoring() const { return {m_pszModuleName, m_pfnHook, m_pfnOrig}; }
  // Patches or restores the hooks whose state differs from `bPatched`, in one walk.
  static void SetPatched(CAPIHook* const* hooks, int count, bool bPatched);

  static CAPIHook* sm_pHead;
};
