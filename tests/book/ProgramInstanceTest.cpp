// Instance numbers as separate programs see them, and the emptying of the temporary folder.
#include <gtest/gtest.h>

#include "book/InstanceFolder.h"
#include "tests/book/ScratchFolder.h"

namespace {

TEST(DeleteFolderFiles, DeletesTheFilesAndKeepsSubFoldersWithTheirContents) {
  for (const wchar_t* suffix : {L"", L"\\", L"  "}) {
    ScratchFolder folder;
    ScratchFolder::WriteBytes(folder.File(L"KwAudioTemp0.mp3"), {1, 2, 3});
    ScratchFolder::WriteBytes(folder.File(L"KwFlashTemp0.swf"), {4});
    ASSERT_TRUE(::CreateDirectoryW(folder.File(L"sub").c_str(), nullptr));
    ScratchFolder::WriteBytes(folder.File(L"sub\\kept.txt"), {5});
    std::wstring path = folder.Path();
    path.pop_back();  // without its backslash, then with the suffix of this case
    DeleteFolderFiles((L"  " + path + suffix).c_str());
    EXPECT_FALSE(ScratchFolder::Exists(folder.File(L"KwAudioTemp0.mp3"))) << suffix;
    EXPECT_FALSE(ScratchFolder::Exists(folder.File(L"KwFlashTemp0.swf"))) << suffix;
    EXPECT_TRUE(ScratchFolder::Exists(folder.File(L"sub\\kept.txt"))) << suffix;
  }
}

TEST(DeleteFolderFiles, AMissingFolderChangesNothing) {
  DeleteFolderFiles(L"Z:\\no\\such\\folder\\here");
}

// One process stands for several instances: each call claims a number for the rest of the
// process, as a started program does once.
TEST(CountRunningInstances, NumbersAreNeverShared) {
  const int nFirst = CountRunningInstances();
  EXPECT_EQ(0, nFirst);
  // Started together: no main window exists yet, so the count says 0 again, but 0 is held.
  EXPECT_EQ(1, CountRunningInstances());

  // A second program started while one main window is open counts it: Temp1 is taken by now, so
  // the next free number follows.
  HWND hWnd = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(nullptr, hWnd);
  ::SetPropW(hWnd, kInstanceMarkName, reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(2, CountRunningInstances());
  ::RemovePropW(hWnd, kInstanceMarkName);
  ::DestroyWindow(hWnd);
}

// A start removes what instances that ended without emptying their folders (ended from outside,
// or crashed) left behind, their private book copies above all; the folders of running instances,
// this process's own among them, and folders of other names keep what they hold.
TEST(DeleteLeftoversOfEndedInstances, EmptiesTheFoldersOfNumbersNoLiveProcessHolds) {
  const int nHeld = ClaimInstanceNumber(0);
  ScratchFolder root;
  const std::wstring held = L"Temp" + std::to_wstring(nHeld);
  struct Case { std::wstring folder; bool bKept; };
  const Case cases[] = {{held, true},        {L"Temp900", false}, {L"Temp901", false},
                        {L"Temp9x", true},   {L"Tempo", true},    {L"Other", true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(::CreateDirectoryW(root.File(c.folder).c_str(), nullptr));
    ScratchFolder::WriteBytes(root.File(c.folder + L"\\Kwb1A2.tmp"), {1, 2, 3});
  }
  DeleteLeftoversOfEndedInstances(root.Path().c_str());
  for (const Case& c : cases)
    EXPECT_EQ(c.bKept, ScratchFolder::Exists(root.File(c.folder + L"\\Kwb1A2.tmp"))) << c.folder;
  // This process still holds its number.
  const HANDLE hClaim = ::CreateMutexW(nullptr, FALSE, (L"PagoraInstance" + std::to_wstring(nHeld)).c_str());
  EXPECT_EQ(ERROR_ALREADY_EXISTS, ::GetLastError());
  ::CloseHandle(hClaim);
}

}  // namespace
