// A fresh folder under the temporary folder for one test, removed with its files afterwards.
#pragma once
#include <string>

#include "platform/framework/CString.h"

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  CString Path(LPCWSTR name) const;
  // Writes `bytes` as the whole content of `name`; returns its path.
  CString WriteBytes(LPCWSTR name, const std::string& bytes) const;
  std::string ReadBytes(LPCWSTR name) const;

private:
  CString m_folder;
};
