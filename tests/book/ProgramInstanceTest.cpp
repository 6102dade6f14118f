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
// or crashed) left behind, their private book copies above all: in the folders of numbers no live
// process holds, and in its own, where an ended instance of the same number left them. The folders
// of other running instances and folders of other names keep what they hold.
TEST(DeleteLeftoversOfEndedInstances, EmptiesTheFoldersOfNumbersNoOtherLiveProcessHolds) {
  const int nOwn = ClaimInstanceNumber(0);
  const int nOther = ClaimInstanceNumber(nOwn + 1);  // stands for another running instance
  ScratchFolder root;
  struct Case { std::wstring folder; bool bKept; };
  const Case cases[] = {{L"Temp" + std::to_wstring(nOwn), false},
                        {L"Temp" + std::to_wstring(nOther), true},
                        {L"Temp900", false}, {L"Temp901", false},
                        {L"Temp9x", true},   {L"Tempo", true},    {L"Other", true}};
  for (const Case& c : cases) {
    ASSERT_TRUE(::CreateDirectoryW(root.File(c.folder).c_str(), nullptr));
    ScratchFolder::WriteBytes(root.File(c.folder + L"\\Kwb1A2.tmp"), {1, 2, 3});
  }
  DeleteLeftoversOfEndedInstances(root.Path().c_str(), nOwn);
  for (const Case& c : cases)
    EXPECT_EQ(c.bKept, ScratchFolder::Exists(root.File(c.folder + L"\\Kwb1A2.tmp"))) << c.folder;
  // The numbers are still held.
  for (const int n : {nOwn, nOther}) {
    const HANDLE hClaim = ::CreateMutexW(nullptr, FALSE, (L"PagoraInstance" + std::to_wstring(n)).c_str());
    EXPECT_EQ(ERROR_ALREADY_EXISTS, ::GetLastError()) << n;
    ::CloseHandle(hClaim);
  }
}

}  // namespace
