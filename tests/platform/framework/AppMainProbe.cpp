// A program without an entry point of its own: the framework's wWinMain must run its
// application object. Its exit code tells the test what the object saw.
#include <cwchar>

#include "platform/framework/Framework.h"

namespace {

class ProbeApp : public CWinApp {
public:
  BOOL InitInstance() override {
    const bool instanceOk = m_hInstance == GetModuleHandleW(nullptr) && AfxGetInstanceHandle() == m_hInstance;
    const bool commandOk = m_lpCmdLine && std::wcscmp(m_lpCmdLine, L"probe") == 0;
    m_result = instanceOk && commandOk ? 3 : 4;
    return FALSE;
  }
  int ExitInstance() override { return m_result; }

private:
  int m_result = 0;
};

ProbeApp theApp;

}  // namespace
