// The link between Windows handles and framework objects. A *permanent* object owns its handle
// (attached, subclassed or created through the framework) and is found by every thread; a
// *temporary* object is a plain wrapper made on demand for a handle no permanent object holds,
// kept per thread and deleted at the next idle point of that thread's message loop.
#pragma once
#include <windows.h>

#include <unordered_map>

// Deletes every temporary wrapper of the calling thread (all handle kinds).
void AfxDeleteTempMaps();
// Registers a function that empties one kind of temporary map of the calling thread.
void AfxRegisterTempMapCleaner(void (*cleaner)());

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
    static thread_local bool registered = false;
    if (!registered) {
      registered = true;
      AfxRegisterTempMapCleaner(&DeleteTemporaries);
    }
    T* wrapper = Wrap::Make(h);
    temps.emplace(h, wrapper);
    return wrapper;
  }

  static void DeleteTemporaries() {
    auto& temps = temporaries();
    auto doomed = std::move(temps);
    temps.clear();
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
  // Kept to the thread's end and beyond: window messages may still arrive while static objects
  // are destroyed.
  static std::unordered_map<H, T*>& temporaries() {
    static thread_local auto* temps = new std::unordered_map<H, T*>;
    return *temps;
  }
};
