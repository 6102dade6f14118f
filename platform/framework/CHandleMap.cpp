#include "platform/framework/CHandleMap.h"

#include <vector>

namespace {
std::vector<void (*)()>& cleaners() {
  static thread_local auto* list = new std::vector<void (*)()>;
  return *list;
}
}  // namespace

void AfxRegisterTempMapCleaner(void (*cleaner)()) { cleaners().push_back(cleaner); }

void AfxDeleteTempMaps() {
  for (auto cleaner : cleaners()) cleaner();
}
