// The link between Windows handles and framework objects. A *permanent* object owns its handle
// (attached, subclassed or created through the framework) and is found by every thread; a
// *temporary* object is a plain wrapper made on demand for a handle no permanent object holds,
// kept per thread and deleted at the next idle point of that thread's message loop.
#pragma once
#include <windows.h>

#include <unordered_map>

// Deletes every temporary wrapper of the calling thread (all handle kinds).
void AfxDeleteTempMaps();
// The end of a thread: deletes its temporary wrappers and the thread's maps themselves. Worker
// threads of the framework do this when their function returns; another thread that made
// temporary wrappers calls it as its last act.
void AfxTermThreadTempMaps();
// Registers a function that handles one kind of temporary map of the calling thread: it deletes
// the wrappers, and with `release` the map too.
void AfxRegisterTempMapCleaner(void (*cleaner)(bool release));

// Wrap makes and unmakes temporaries:
//   static T* Make(H h)        -- a new wrapper holding h
//   static void Release(T* p)  -- forget the handle before the wrapper is deleted
template <class H, class T, class Wrap>
class CHandleMap {
 public:
  static T* LookupPermanent(H h) {
    if (!h) return nullptr;
    Permanent& p = permanent();
    EnterCriticalSection(&p.lock);
    auto it = p.map.find(h);
    T* found = it == p.map.end() ? nullptr : it->second;
    LeaveCriticalSection(&p.lock);
    return found;
  }

  // FALSE when another object already owns the handle.
  static bool SetPermanent(H h, T* object) {
    Permanent& p = permanent();
    EnterCriticalSection(&p.lock);
    bool added = p.map.emplace(h, object).second;
    LeaveCriticalSection(&p.lock);
    return added;
  }

  static void RemovePermanent(H h, const T* object) {
    Permanent& p = permanent();
    EnterCriticalSection(&p.lock);
    auto it = p.map.find(h);
    if (it != p.map.end() && it->second == object) p.map.erase(it);
    LeaveCriticalSection(&p.lock);
  }

  static T* FromHandle(H h) {
    if (!h) return nullptr;
    if (T* owner = LookupPermanent(h)) return owner;
    auto& temps = temporaries();
    auto it = temps.find(h);
    if (it != temps.end()) return it->second;
    T* wrapper = Wrap::Make(h);
    temps.emplace(h, wrapper);
    return wrapper;
  }

  static void DeleteTemporaries() {
    TempMap* temps = threadTemporaries();
    if (!temps) return;
    TempMap doomed = std::move(*temps);
    temps->clear();
    for (auto& entry : doomed) {
      Wrap::Release(entry.second);
      delete entry.second;
    }
  }

 private:
  struct Permanent {
    CRITICAL_SECTION lock;
    std::unordered_map<H, T*> map;
    Permanent() { InitializeCriticalSection(&lock); }
  };
  // Never destroyed: objects with static storage may still detach during process exit.
  static Permanent& permanent() {
    static Permanent* p = new Permanent;
    return *p;
  }
  typedef std::unordered_map<H, T*> TempMap;
  // The calling thread's map, made on first use; a pointer rather than a thread_local map, since
  // the map must outlive the thread's own objects: window messages may still arrive while the
  // program's static objects are destroyed.
  static TempMap*& threadTemporaries() {
    static thread_local TempMap* temps = nullptr;
    return temps;
  }
  static TempMap& temporaries() {
    TempMap*& temps = threadTemporaries();
    if (!temps) {
      temps = new TempMap;
      AfxRegisterTempMapCleaner(&CleanTemporaries);
    }
    return *temps;
  }
  static void CleanTemporaries(bool release) {
    DeleteTemporaries();
    if (!release) return;
    delete threadTemporaries();
    threadTemporaries() = nullptr;
  }
};
