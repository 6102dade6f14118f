// The application object of these tests is the reader's own, as in the program.
#include "reader/CPagoraReaderApp.h"
#include "book/ScaledUnits.h"
#include "tests/book/ScratchFolder.h"
#include <gtest/gtest.h>

// Checks the reader's application object directly, without running its message loop: screen
// scaling, temporary-file cleanup on exit, the help command and its role as book host. The tests
// share this one global, so a changed member has to be put back.
CPagoraReaderApp theApp;

namespace {

struct ScreenCase {
  int nHeight;
  float fScale;
  int nWidth;
  int nCanvasHeight;
  int nPitch;
};

TEST(ReaderAppTest, ScreenHeightGivesScalePageAreaAndPitch) {
  // The second row is the first scaled by 1080 / 768 = 1.40625: 960 becomes 1350, 640 becomes 900,
  // and 25 becomes 35.16, kept as 35. The scale is exact in binary, so plain equality holds.
  const ScreenCase cases[] = {
      {768, 1.0f, 960, 640, 25},
      {1080, 1.40625f, 1350, 900, 35},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.nHeight);
    const ScreenGeometry screen = ComputeScreenGeometry(c.nHeight);
    EXPECT_EQ(screen.fScale, c.fScale);
    EXPECT_EQ(screen.nCanvasWidth, c.nWidth);
    EXPECT_EQ(screen.nCanvasHeight, c.nCanvasHeight);
    EXPECT_EQ(screen.nLinePitch, c.nPitch);
  }
}

TEST(ReaderAppTest, ExitEmptiesTheTemporaryFolderAndKeepsIt) {
  ScratchFolder folder;
  const CString strOld = theApp.strTempDir;
  theApp.strTempDir = folder.Path().c_str();
  ScratchFolder::WriteBytes(folder.File(L"KwAudioTemp0.a.mp3"), {1, 2, 3});
  ScratchFolder::WriteBytes(folder.File(L"KwFlashTemp0.swf"), {4});
  theApp.ExitInstance();
  // Restored only after ExitInstance, which must still see the scratch folder.
  theApp.strTempDir = strOld;
  EXPECT_TRUE(folder.ListFiles().empty());
  EXPECT_NE(GetFileAttributesW(folder.Path().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(ReaderAppTest, HelpCommandIsHandledAndDoesNothing) {
  EXPECT_TRUE(theApp.OnCmdMsg(ID_HELP, 0, nullptr, nullptr));
}

TEST(ReaderAppTest, TheReaderIsTheBookModelsHost) {
  EXPECT_EQ(&GetBookHost(), static_cast<BookHost*>(&theApp));
  // Compared relatively, since the counter's starting value is not fixed here.
  const int nFirst = GetBookHost().TakeAudioTempNo();
  EXPECT_EQ(GetBookHost().TakeAudioTempNo(), nFirst + 1);
}

}  // namespace
