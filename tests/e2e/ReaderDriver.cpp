#include "tests/e2e/ReaderDriver.h"

namespace {

std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.rfind(L'\\')); }

std::wstring NameOf(const std::wstring& path) {
  const std::wstring file = path.substr(path.rfind(L'\\') + 1);
  return file.substr(0, file.rfind(L'.'));
}

}  // namespace

ReaderDriver::ReaderDriver(const std::wstring& path)
    : ProgramDriver(path.substr(path.rfind(L'\\') + 1), FolderOf(path)),
      caption_(L"[" + NameOf(path) + L"] - PagoraReader v1.7") {}

bool ReaderDriver::Start() {
  return StartAndFind([this](DWORD pid) { return TopWindow(pid, caption_.c_str(), nullptr); }) &&
         WaitForStatusEmpty();
}
