#include "platform/framework/CHandleMap.h"

#include <vector>

namespace {
typedef std::vector<void (*)(bool)> CleanerList;

// The calling thread's cleaners, one per kind of handle it made temporary wrappers for.
CleanerList*& ThreadCleaners() {
  static thread_local CleanerList* list = nullptr;
  return list;
}
}  // namespace

void AfxRegisterTempMapCleaner(void (*cleaner)(bool)) {
  CleanerList*& list = ThreadCleaners();
  if (!list) list = new CleanerList;
  list->push_back(cleaner);
}

void AfxDeleteTempMaps() {
  if (CleanerList* list = ThreadCleaners())
    for (auto cleaner : *list) cleaner(false);
}

void AfxTermThreadTempMaps() {
  CleanerList* list = ThreadCleaners();
  ThreadCleaners() = nullptr;
  if (!list) return;
  for (auto cleaner : *list) cleaner(true);
  delete list;
}
