/*
 * Checks the emptying of an instance's folder, the count of marked windows and the claiming of
 * instance numbers. The file tests work in scratch folders of their own. Claims last as long as
 * the process and marked windows may already exist, so those tests compare with an earlier result
 * instead of fixed numbers.
 */
#include "book/InstanceFolder.h"
#include "tests/book/ScratchFolder.h"
#include <gtest/gtest.h>

namespace {

TEST(InstanceFolderTest, DeletesOnlyTheFilesDirectlyInTheFolder) {
  ScratchFolder folder;
  ScratchFolder::WriteBytes(folder.File(L"KwAudioTemp0.a.mp3"), {1, 2});
  ScratchFolder::WriteBytes(folder.File(L"KwFlashTemp0.swf"), {3});
  CreateDirectoryW(folder.File(L"Sub").c_str(), nullptr);
  ScratchFolder::WriteBytes(folder.File(L"Sub\\kept.bin"), {4});

  // Spaces around the path and a missing trailing backslash are both accepted.
  std::wstring path = folder.Path();
  path.pop_back();
  DeleteFolderFiles((L"  " + path + L" ").c_str());

  EXPECT_EQ(folder.ListFiles(), std::vector<std::wstring>{L"Sub\\kept.bin"});
  EXPECT_NE(GetFileAttributesW(folder.Path().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(InstanceFolderTest, AnEmptyPathDeletesNothing) {
  ScratchFolder folder;
  ScratchFolder::WriteBytes(folder.File(L"stays.bin"), {1});
  wchar_t szOld[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, szOld);
  // With the scratch folder as the current one, an empty path taken as a relative one would delete
  // stays.bin.
  SetCurrentDirectoryW(folder.Path().c_str());
  DeleteFolderFiles(L"   ");
  DeleteFolderFiles(L"");
  // Put back before the scratch folder goes out of scope, since Windows does not remove a folder
  // that is a process's current one.
  SetCurrentDirectoryW(szOld);
  EXPECT_TRUE(ScratchFolder::Exists(folder.File(L"stays.bin")));
}

TEST(InstanceFolderTest, MarkedWindowsAreCounted) {
  const int nBefore = CountMarkedWindows();
  HWND hMarked = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                               nullptr);
  // Same window class but no mark, so the count has to follow the property.
  HWND hPlain = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr);
  SetPropW(hMarked, kInstanceMarkName, reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(CountMarkedWindows(), nBefore + 1);
  // A window's properties are to be removed before it is destroyed.
  RemovePropW(hMarked, kInstanceMarkName);
  DestroyWindow(hMarked);
  DestroyWindow(hPlain);
  EXPECT_EQ(CountMarkedWindows(), nBefore);
}

TEST(InstanceFolderTest, AClaimedNumberIsNeverGivenTwice) {
  // High numbers no other test program claims; the claims stay until this process ends.
  const int nFirst = ClaimInstanceNumber(9000);
  EXPECT_GE(nFirst, 9000);
  // Asking again for a number already held moves on to a higher one; the third claim starts from
  // the same number and has to pass both.
  const int nSecond = ClaimInstanceNumber(nFirst);
  EXPECT_GT(nSecond, nFirst);
  EXPECT_GT(ClaimInstanceNumber(nFirst), nSecond);
  // A number nobody holds is taken as asked.
  EXPECT_EQ(ClaimInstanceNumber(nFirst + 500), nFirst + 500);
}

TEST(InstanceFolderTest, AnotherInstanceStartedBesideTheFirstGetsItsOwnNumber) {
  // Two calls in one process play the two instances: each call takes a number of its own.
  const int nFirst = CountRunningInstances();
  const int nSecond = CountRunningInstances();
  EXPECT_NE(nFirst, nSecond);
}

}  // namespace
