/*
 * Checks CFile against real files in a temporary folder: open modes, sharing, reading, writing,
 * seeking, resizing and path reporting. Open reports failure through its return value and an
 * optional error record, while the constructor and the later operations throw a CFileException
 * pointer that the catcher must release with Delete. Most checks on content go back to the bytes
 * on disk after Close, and the long read and write test depends on the file position each step
 * leaves for the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/Framework.h"
#include "tests/platform/framework/TempFolder.h"

namespace {

std::string ReadAll(CFile& file) {
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.SeekToBegin();
  // Cut to the number of bytes actually read, so a short read shows up as a shorter string rather
  // than as trailing nulls. The file position is left after the last byte read.
  bytes.resize(file.Read(&bytes[0], static_cast<UINT>(bytes.size())));
  return bytes;
}

TEST(CFileTest, OpenModesCreateTruncateOrKeep) {
  struct ModeCase {
    const wchar_t* name;
    UINT flags;
    bool existing;
    BOOL opened;
    std::string after;  // content after writing "XY" at the start
  };
  // Existing files start as "abcdef". Writing "XY" at the start gives "XYcdef" if the content was
  // kept and "XY" if it was truncated, so the final bytes show which happened.
  const ModeCase cases[] = {
      {L"create truncates", CFile::modeCreate | CFile::modeWrite, true, TRUE, "XY"},
      {L"create makes a new file", CFile::modeCreate | CFile::modeWrite, false, TRUE, "XY"},
      {L"no-truncate keeps", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite, true,
       TRUE, "XYcdef"},
      {L"no-truncate creates", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite, false,
       TRUE, "XY"},
      {L"write in place", CFile::modeWrite, true, TRUE, "XYcdef"},
      {L"read-write in place", CFile::modeReadWrite | CFile::shareDenyNone, true, TRUE, "XYcdef"},
      {L"missing file", CFile::modeReadWrite, false, FALSE, ""},
      {L"private subclass flag", CFile::modeCreate | CFile::modeWrite | 0x20000, false, TRUE, "XY"},
  };
  for (const ModeCase& c : cases) {
    TempFolder folder;
    const CString path = folder.Path(L"mode.bin");
    if (c.existing) folder.WriteBytes(L"mode.bin", "abcdef");
    CFile file;
    ASSERT_EQ(c.opened, file.Open(path, c.flags)) << c.name;
    // The file was expected not to open, so there is nothing to write or compare.
    if (!c.opened) continue;
    file.Write("XY", 2);
    file.Close();
    EXPECT_EQ(c.after, folder.ReadBytes(L"mode.bin")) << c.name;
  }
}

TEST(CFileTest, FailedOpenFillsTheErrorRecordAndTheConstructorThrows) {
  TempFolder folder;
  const CString missing = folder.Path(L"missing.efx");
  CFileException error;
  CFile file;
  EXPECT_FALSE(file.Open(missing, CFile::modeRead, &error));
  EXPECT_EQ(CFileException::fileNotFound, error.m_cause);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, error.m_lOsError);
  EXPECT_STREQ(missing, error.m_strFileName);
  EXPECT_EQ(CFile::hFileNull, file.m_hFile);

  // The same CFile and error record are used again after the failure above, so the record must be
  // overwritten with the new cause. A missing folder is reported as badPath, unlike a missing file
  // in an existing folder.
  EXPECT_FALSE(file.Open(folder.Path(L"no\\such\\folder.efx"), CFile::modeCreate | CFile::modeWrite, &error));
  EXPECT_EQ(CFileException::badPath, error.m_cause);

  try {
    CFile thrown(missing, CFile::modeRead);
    // Reached only if the constructor failed to throw; without it the test would pass silently.
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
    e->Delete();
  }
}

TEST(CFileTest, ShareModesDecideWhetherASecondOpenSucceeds) {
  struct ShareCase {
    UINT firstShare;
    UINT secondFlags;
    BOOL opened;
  };
  // The second and third rows share one first mode and differ only in the access the second open
  // asks for: denying writers still lets a reader in. The last row turns even a reader away.
  const ShareCase cases[] = {
      {CFile::shareDenyNone, CFile::modeReadWrite | CFile::shareDenyNone, TRUE},
      {CFile::shareDenyWrite, CFile::modeRead | CFile::shareDenyNone, TRUE},
      {CFile::shareDenyWrite, CFile::modeWrite | CFile::shareDenyNone, FALSE},
      {CFile::shareExclusive, CFile::modeRead | CFile::shareDenyNone, FALSE},
  };
  TempFolder folder;
  const CString path = folder.WriteBytes(L"shared.bin", "abc");
  for (const ShareCase& c : cases) {
    // Both files belong to a single pass of the loop, so that one case's share mode does not
    // decide the next case's result.
    CFile first(path, CFile::modeRead | c.firstShare);
    CFile second;
    CFileException error;
    EXPECT_EQ(c.opened, second.Open(path, c.secondFlags, &error)) << c.firstShare;
    if (!c.opened) {
      EXPECT_EQ(CFileException::sharingViolation, error.m_cause);
    }
  }
}

TEST(CFileTest, ReadWriteSeekAndSetLengthInPlace) {
  TempFolder folder;
  const CString path = folder.WriteBytes(L"data.bin", "0123456789");
  CFile file(path, CFile::modeReadWrite | CFile::shareDenyNone);
  EXPECT_EQ(10u, file.GetLength());
  EXPECT_EQ(0u, file.GetPosition());

  char bytes[4] = {};
  EXPECT_EQ(4u, file.Read(bytes, 4));
  EXPECT_EQ(std::string("0123"), std::string(bytes, 4));
  EXPECT_EQ(4u, file.GetPosition());
  // The read left the position at 4, and 4 + 3 = 7. That leaves three of the ten bytes for the
  // next read, which must return 3 and not fail; at the end of the file a read returns 0.
  EXPECT_EQ(7u, file.Seek(3, CFile::current));
  EXPECT_EQ(3u, file.Read(bytes, 4));  // short read at the end
  EXPECT_EQ(0u, file.Read(bytes, 4));
  // Five back from the end of ten bytes is position 5, so "ab" replaces "56" and the length stays
  // 10. The "!" written at the end makes it 11.
  EXPECT_EQ(5u, file.Seek(-5, CFile::end));
  file.Write("ab", 2);
  EXPECT_EQ(10u, file.SeekToEnd());
  file.Write("!", 1);
  EXPECT_EQ(std::string("01234ab789!"), ReadAll(file));

  file.SetLength(6);
  EXPECT_EQ(6u, file.GetLength());
  // ReadAll left the position at 11, beyond the new end, and SetLength has to bring it to 6.
  EXPECT_EQ(6u, file.GetPosition());
  file.SetLength(8);
  // The two bytes gained by growing must read as zeros. The explicit count of 8 keeps those nulls
  // in the expected string.
  EXPECT_EQ(std::string("01234a\0\0", 8), ReadAll(file));

  try {
    file.Seek(-1, CFile::begin);
    ADD_FAILURE() << "seek before the start";
  } catch (CFileException* e) {
    EXPECT_EQ(CFileException::badSeek, e->m_cause);
    e->Delete();
  }
  EXPECT_STREQ(path, file.GetFilePath());
  file.Close();
  EXPECT_EQ(CFile::hFileNull, file.m_hFile);
  EXPECT_EQ(std::string("01234a\0\0", 8), folder.ReadBytes(L"data.bin"));
}

TEST(CFileTest, FilePathIsTheFullPath) {
  TempFolder folder;
  const CString path = folder.WriteBytes(L"full.bin", "x");
  wchar_t saved[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, saved);
  // The file is opened by its bare name while its folder is the current directory, and the old
  // directory is restored before the path is asked for. The full path must therefore have been
  // worked out at opening; resolving it later would give the wrong folder.
  SetCurrentDirectoryW(path.Left(path.ReverseFind(L'\\')));
  CFile file(L"full.bin", CFile::modeRead);
  SetCurrentDirectoryW(saved);
  EXPECT_EQ(0, file.GetFilePath().CompareNoCase(path));
}

TEST(CFileTest, WritingToAReadOnlyFileThrows) {
  TempFolder folder;
  CFile file(folder.WriteBytes(L"ro.bin", "abc"), CFile::modeRead);
  try {
    // Opening for reading succeeds; it is the write that must throw, with the system's refusal
    // mapped to accessDenied.
    file.Write("x", 1);
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    EXPECT_EQ(CFileException::accessDenied, e->m_cause);
    e->Delete();
  }
}

}  // namespace
