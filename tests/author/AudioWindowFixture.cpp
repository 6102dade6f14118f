#include "tests/author/AudioWindowFixture.h"

#include <gdiplus.h>

#include "book/NewBook.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/book/WaveFile.h"

CPagoraApp theApp;

AudioWindowFixture::AudioWindowFixture() {
  CoInitialize(nullptr);
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr);
  NS_KwWinCtrl::InitSkinFaces();
  SetBookHost(&theApp);
  NewBook(theApp.doc, BookType::Normal);
  CreateDirectoryW(folder.File(L"Temp\\").c_str(), nullptr);
  CreateDirectoryW(folder.File(L"User\\").c_str(), nullptr);
  theApp.strTempDir = folder.File(L"Temp\\").c_str();
  theApp.doc.bModified = 0;
}

AudioWindowFixture::~AudioWindowFixture() {
  theApp.doc.arrMusic.clear();
  NewBook(theApp.doc, BookType::Normal);
  SetBookHost(nullptr);
  Gdiplus::GdiplusShutdown(gdiplusToken_);
  CoUninitialize();
}

std::wstring AudioWindowFixture::Wave(const std::wstring& name, int nMs) {
  const std::wstring path = folder.File(L"User\\" + name);
  ScratchFolder::WriteBytes(path, MakeWave(nMs));
  return path;
}

bool AudioWindowFixture::PumpUntil(const std::function<bool()>& done, int nMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > static_cast<DWORD>(nMs)) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

void AudioWindowFixture::Pump(int nMs) {
  PumpUntil([] { return false; }, nMs);
}
