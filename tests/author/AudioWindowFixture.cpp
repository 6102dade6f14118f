/*
 * Sets up the state an audio window needs inside a test and gives the tests ways to drive and
 * inspect it. The constructor makes the global application object the book host, with a new book
 * and folders under the scratch folder; the destructor takes this back. Waiting rests on
 * PumpUntil, which dispatches messages on the calling thread, so window timers run while a test
 * waits. MessageOf answers a message box, and MessageWithTempFolderGone builds on it.
 */
#include "tests/author/AudioWindowFixture.h"

#include <commctrl.h>
#include <gdiplus.h>

#include "book/NewBook.h"
#include "bookview/ResourceIds.h"
#include "controls/CKwSysCtrlFace.h"
#include "tests/SamplesDir.h"
#include "tests/book/WaveFile.h"
#include "tests/platform/framework/DialogDriver.h"

#include <GL/gl.h>

AudioTestApp theApp;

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
  // The tracks go while the scratch folder still exists: folder is a member, so it is destroyed
  // after this body has run.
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

::testing::AssertionResult AudioWindowFixture::PumpUntil(const char* what,
                                                         const std::function<bool()>& done,
                                                         DWORD nMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction stays right when the tick count wraps round to zero. As done() is asked
    // first, a condition that already holds succeeds even with nMs 0.
    const DWORD spent = GetTickCount() - start;
    if (spent > nMs) return ::testing::AssertionFailure() << "waited " << nMs << " ms for " << what;
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else {
      // Sleeps until input arrives or the time left has passed; spent is at most nMs here, so the
      // difference cannot wrap.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, nMs - spent, QS_ALLINPUT);
    }
  }
  return ::testing::AssertionSuccess();
}

std::string AudioWindowFixture::PlayerState(const MediaPlayer& player) {
  // Both values stay -1 when the player lacks the interface that reports them.
  LONGLONG llPosition = -1;
  OAFilterState state = -1;
  if (player.pSeeking) player.pSeeking->GetCurrentPosition(&llPosition);
  if (player.pControl) player.pControl->GetState(0, &state);
  return "position " + std::to_string(llPosition) + " of " + std::to_string(player.llDuration) +
         ", graph state " + std::to_string(state);
}

void AudioWindowFixture::DragSlider(HWND hWindow, int nPos) {
  const HWND hSlider = ::GetDlgItem(hWindow, IDC_AUDIO_SLIDER);
  ::SendMessageW(hSlider, TBM_SETPOS, TRUE, nPos);
  ::SendMessageW(hWindow, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, nPos), reinterpret_cast<LPARAM>(hSlider));
}

void AudioWindowFixture::Pump(DWORD nMs) {
  // The condition never holds, so the wait runs its full time; the failure it then returns is
  // expected and dropped.
  PumpUntil("the time to pass", [] { return false; }, nMs);
}

std::wstring AudioWindowFixture::MessageWithTempFolderGone(const std::function<void()>& add,
                                                          std::wstring& gone) {
  const CString strTemp = theApp.strTempDir;
  theApp.strTempDir = strTemp + L"gone\\";
  gone = static_cast<LPCWSTR>(theApp.strTempDir);
  const std::wstring text = MessageOf(add);
  theApp.strTempDir = strTemp;
  return text;
}

std::wstring AudioWindowFixture::MessageOf(const std::function<void()>& act) {
  std::wstring text;
  DialogDriver driver([&text](HWND box) {
    text = WindowText(GetDlgItem(box, 0xFFFF));
    // Posted, not sent, so this callback returns before the box handles OK and closes. With no box
    // shown, text stays empty.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  act();
  return text;
}

std::vector<BYTE> AudioWindowFixture::AnimationFrame(CKwOpenGLWnd& anim, SIZE& size) {
  size = anim.m_sizeFrame;
  return anim.m_frame;
}

void AudioWindowFixture::SaveWindowPicture(HWND hWindow, CKwOpenGLWnd* pAnim, const std::wstring& name) {
  const std::wstring dir = SamplesDir();
  if (dir.empty()) return;
  CRect rect;
  ::GetWindowRect(hWindow, &rect);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, rect.Width(), rect.Height());
  HGDIOBJ old = ::SelectObject(mem, bitmap);
  ::BitBlt(mem, 0, 0, rect.Width(), rect.Height(), screen, rect.left, rect.top, SRCCOPY);
  if (pAnim) {
    SIZE size;
    const std::vector<BYTE> frame = AnimationFrame(*pAnim, size);
    CRect place;
    pAnim->GetWindowRect(&place);
    BITMAPINFO info = {};
    // A positive height means bottom-up rows, the order the frame is stored in.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, size.cy, 1, 32, BI_RGB};
    ::SetDIBitsToDevice(mem, place.left - rect.left, place.top - rect.top, size.cx, size.cy, 0, 0, 0, size.cy,
                        frame.data(), &info, DIB_RGB_COLORS);
  }
  ::SelectObject(mem, old);
  {
    // The bitmap is out of the device context by now, as GDI+ requires, and the block ends picture
    // before the bitmap is deleted.
    Gdiplus::Bitmap picture(bitmap, nullptr);
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    picture.Save((dir + name).c_str(), &png, nullptr);
  }
  ::DeleteObject(bitmap);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}
