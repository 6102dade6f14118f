/*
 * Holds two process-wide handles resolved at each call: a null resource handle follows the
 * instance handle, and setting null restores that.
 */
#include "platform/framework/AfxModule.h"

namespace {

HINSTANCE g_instance = nullptr;
HINSTANCE g_resource = nullptr;

}  // namespace

HINSTANCE AfxGetInstanceHandle() {
  return g_instance ? g_instance : GetModuleHandleW(nullptr);
}

void AfxSetInstanceHandle(HINSTANCE instance) {
  g_instance = instance;
}

HINSTANCE AfxGetResourceHandle() {
  return g_resource ? g_resource : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE resource) {
  g_resource = resource;
}
