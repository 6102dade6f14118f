// What the e-book refuses to take in it tells, over the window the reader chose it in: a song
// larger than a book holds, one another program holds open.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "book/BookFile.h"
#include "book/ErrorText.h"
#include "book/NewBook.h"
#include "tests/book/HeldFile.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/ReaderCopy.h"
#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/ReaderViews.h"

namespace {

constexpr int kAddButton = 1023;  // "添加" of the background music
const std::wstring kRefusedHead = L"以下文件未能加入书中：";

struct BoxSearch {
  const std::wstring* head;
  std::wstring text;
};

BOOL CALLBACK MatchStart(HWND child, LPARAM lp) {
  auto* s = reinterpret_cast<BoxSearch*>(lp);
  const std::wstring text = ProgramDriver::TextOf(child);
  if (text.compare(0, s->head->size(), *s->head) != 0) return TRUE;
  s->text = text;
  return FALSE;
}

// The program's shown window with a child whose text begins with `head`, and that whole text;
// null after the timeout.
HWND WaitForBoxStarting(ReaderDriver& reader, const std::wstring& head, std::wstring& text) {
  HWND box = nullptr;
  ProgramDriver::WaitUntil("a message box beginning with the text", [&] {
    for (HWND wnd : ProgramDriver::ShownWindows(reader.Program().ProcessId())) {
      BoxSearch s{&head, L""};
      ::EnumChildWindows(wnd, MatchStart, reinterpret_cast<LPARAM>(&s));
      if (s.text.empty()) continue;
      box = wnd;
      text = s.text;
      return true;
    }
    return false;
  });
  return box;
}

// 背景音乐 → 添加 of a file the book cannot take: a box owned by the 背景音乐 window names the file
// and why, and the list stays empty, for each kind of refusal; a file it can take is listed.
TEST(EbookRefusedFiles, TheBackgroundMusicTellsEachFileItRefusesOverItsWindowAndListsNone) {
  ScratchFolder folder;
  TestBookHost host;
  BookDocument doc;
  NewBook(doc, BookType::Normal);
  const std::wstring exe = folder.File(L"Refusing.exe");
  ASSERT_TRUE(WriteEbook(exe, doc));

  const std::wstring large = folder.File(L"long.mp3"), held = folder.File(L"held.mp3");
  const std::wstring song = folder.File(L"song.wav");
  // Its size in 32 bits says 2 bytes.
  ASSERT_TRUE(ScratchFolder::SetFileLength(large, 0x100000002ull)) << ::GetLastError();
  ScratchFolder::WriteBytes(held, {1, 2, 3, 4});
  ScratchFolder::WriteBytes(song, {5, 6, 7, 8});
  const HeldFile holder(held.c_str());
  ASSERT_TRUE(holder.IsHeld());
  const struct {
    const char* what;
    std::wstring path;
    std::wstring reason;  // how its line of reason begins
  } cases[] = {
      {"4 GiB and 2 bytes", large, L"文件太大（4097 MB），书中只能存放小于 "},
      {"held open by another program", held,
       L"文件无法读取。\n" + std::wstring(ErrorText(ERROR_SHARING_VIOLATION))},
  };

  ReaderDriver reader(exe);
  ASSERT_TRUE(reader.Start());
  ASSERT_TRUE(reader.BringToFront());
  const HWND playlist = OpenPlaylist(reader);
  ASSERT_NE(nullptr, playlist);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(reader.Click(kAddButton, playlist));
    ASSERT_NO_FATAL_FAILURE(ChooseFile(reader, c.path));
    std::wstring text;
    const HWND box = WaitForBoxStarting(reader, kRefusedHead, text);
    ASSERT_NE(nullptr, box) << "the refusal is not told";
    const std::wstring told = kRefusedHead + L"\n" + c.path + L"\n" + c.reason;
    EXPECT_EQ(told, text.substr(0, told.size()));
    EXPECT_EQ(playlist, ::GetWindow(box, GW_OWNER)) << "owned by another window";
    EXPECT_TRUE(reader.Screenshot(c.path == large ? L"refused-large-song" : L"refused-held-song",
                                  ::GetDesktopWindow()));
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, IDOK)));
    ASSERT_TRUE(ProgramDriver::WaitUntil("the box to close", [&] { return !::IsWindow(box); }));
    EXPECT_EQ(0, PlaylistInkedLines(reader, playlist)) << "a refused file is listed";
  }
  ASSERT_TRUE(reader.Click(kAddButton, playlist));
  ASSERT_NO_FATAL_FAILURE(ChooseFile(reader, song));
  EXPECT_LT(0, PlaylistInkedLines(reader, playlist)) << "a file taken in is not listed";
  EXPECT_TRUE(reader.Close());
}

}  // namespace
