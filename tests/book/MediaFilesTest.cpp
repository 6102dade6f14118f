#include "book/MediaFiles.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<BYTE>;

// A host whose temporary folder is "Temp0\" inside a scratch folder, with the user's files in
// "User\" beside it, so a test can see every file that was written anywhere below the scratch
// folder.
class MediaFilesTest : public ::testing::Test
{
protected:
    MediaFilesTest()
    {
        CreateDirectoryW(TempDir().c_str(), nullptr);
        CreateDirectoryW(UserDir().c_str(), nullptr);
        host.strTempDir = TempDir().c_str();
    }

    std::wstring TempDir() const { return folder.File(L"Temp0\\"); }
    std::wstring UserDir() const { return folder.File(L"User\\"); }

    std::wstring UserFile(const std::wstring& name, const Bytes& bytes)
    {
        const std::wstring path = UserDir() + name;
        ScratchFolder::WriteBytes(path, bytes);
        return path;
    }

    static std::wstring Str(const CString& str) { return static_cast<LPCWSTR>(str); }

    static Bytes Blob(BYTE* pData, int nSize)
    {
        std::unique_ptr<BYTE[]> owned(pData);
        return Bytes(pData, pData + nSize);
    }

    ScratchFolder folder;
    TestBookHost host;
};

TEST_F(MediaFilesTest, WorkingCopiesAreNumberedByTheHostCounters)
{
    const Bytes song = {1, 2, 3, 4, 5};
    const std::wstring path = UserFile(L"a.mp3", song);
    AudioItem first, second, fromBook;
    AddAudioFile(first, path.c_str());
    AddAudioFile(second, path.c_str());
    const Bytes stored = {9, 8, 7};
    EXPECT_TRUE(WriteAudioTempFile(stored.data(), 3, L"b.wma", fromBook));

    EXPECT_EQ(Str(first.strWorkPath), TempDir() + L"KwAudioTemp0_a.mp3");
    EXPECT_EQ(Str(second.strWorkPath), TempDir() + L"KwAudioTemp1_a.mp3");
    EXPECT_EQ(Str(fromBook.strWorkPath), TempDir() + L"KwAudioTemp2.b.wma");
    EXPECT_STREQ(first.strName, L"a.mp3");
    EXPECT_STREQ(fromBook.strName, L"b.wma");
    EXPECT_EQ(first.nSize, 5u);
    EXPECT_EQ(fromBook.nSize, 3u);
    EXPECT_EQ(ScratchFolder::ReadBytes(Str(second.strWorkPath)), song);
    EXPECT_EQ(ScratchFolder::ReadBytes(Str(fromBook.strWorkPath)), stored);

    FlashItem movie, movie2, movieFromBook;
    const std::wstring swf = UserFile(L"clip.swf", {'F', 'W', 'S'});
    AddFlashFile(movie, swf.c_str());
    AddFlashFile(movie2, swf.c_str());
    EXPECT_TRUE(WriteFlashTempFile(movieFromBook, 2, stored.data()));
    EXPECT_EQ(Str(movie.strWorkPath), TempDir() + L"KwFlashTemp0.swf");
    EXPECT_EQ(Str(movie2.strWorkPath), TempDir() + L"KwFlashTemp1.swf");
    EXPECT_EQ(Str(movieFromBook.strWorkPath), TempDir() + L"KwFlashTemp2.swf");
    EXPECT_EQ(movie.nSize, 3u);
    EXPECT_EQ(ScratchFolder::ReadBytes(Str(movieFromBook.strWorkPath)), (Bytes{9, 8}));
    EXPECT_EQ(host.nAudioTempNo, 3);
    EXPECT_EQ(host.nFlashTempNo, 3);
}

TEST_F(MediaFilesTest, PercentSignInANameIsKeptAsText)
{
    const std::wstring path = UserFile(L"100%d %s%n.mp3", {1, 2});
    AudioItem item;
    AddAudioFile(item, path.c_str());
    EXPECT_EQ(Str(item.strWorkPath), TempDir() + L"KwAudioTemp0_100%d %s%n.mp3");
    EXPECT_TRUE(ScratchFolder::Exists(Str(item.strWorkPath)));
}

TEST_F(MediaFilesTest, FileThatCannotBeOpenedIsAddedWithoutData)
{
    AudioItem item;
    AddAudioFile(item, (UserDir() + L"missing.mp3").c_str());
    EXPECT_EQ(item.nSize, 0u);
    EXPECT_STREQ(item.strName, L"missing.mp3");
    FlashItem movie;
    AddFlashFile(movie, (UserDir() + L"missing.swf").c_str());
    EXPECT_EQ(movie.nSize, 0u);

    int nSize = -1;
    BYTE* pData = nullptr;
    EXPECT_FALSE(ReadAudioBlob(item, nSize, pData));
    EXPECT_FALSE(ReadFlashBlob(movie, nSize, pData));
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(nSize, -1);
}

TEST_F(MediaFilesTest, BlobsGiveTheWorkingCopyBytes)
{
    const Bytes song = {'I', 'D', '3', 0, 0xFF};
    AudioItem item;
    AddAudioFile(item, UserFile(L"song.mp3", song).c_str());
    int nSize = 0;
    BYTE* pData = nullptr;
    ASSERT_TRUE(ReadAudioBlob(item, nSize, pData));
    EXPECT_EQ(Blob(pData, nSize), song);
    EXPECT_EQ(ScratchFolder::ReadBytes(TempDir() + L"KwAudioTemp.mp3"), song);

    const Bytes movie = {'C', 'W', 'S', 9};
    FlashItem flash;
    AddFlashFile(flash, UserFile(L"m.swf", movie).c_str());
    ASSERT_TRUE(ReadFlashBlob(flash, nSize, pData));
    EXPECT_EQ(Blob(pData, nSize), movie);
}

// An item says what it has; its working copy must agree, or the writer gets no data.
struct BlobCase
{
    const char* name;
    UINT32 nSize;
    const wchar_t* workName; // nullptr: empty path
    Bytes bytes;             // the working copy's content; empty: no file
};

class ReadBlobTest : public MediaFilesTest, public ::testing::WithParamInterface<BlobCase>
{
};

TEST_P(ReadBlobTest, NothingWithoutMatchingData)
{
    const BlobCase& c = GetParam();
    // An earlier song left its bytes in the fixed-name copy.
    ScratchFolder::WriteBytes(TempDir() + L"KwAudioTemp.mp3", Bytes(64, 0xEE));
    CString strWorkPath;
    if (c.workName)
        strWorkPath = (TempDir() + c.workName).c_str();
    if (!c.bytes.empty())
        ScratchFolder::WriteBytes(Str(strWorkPath), c.bytes);

    AudioItem audio;
    audio.nSize = c.nSize;
    audio.strWorkPath = strWorkPath;
    FlashItem flash;
    flash.nSize = c.nSize;
    flash.strWorkPath = strWorkPath;
    int nSize = -1;
    BYTE* pData = nullptr;
    EXPECT_FALSE(ReadAudioBlob(audio, nSize, pData));
    EXPECT_FALSE(ReadFlashBlob(flash, nSize, pData));
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(nSize, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ReadBlobTest,
    ::testing::Values(BlobCase{"SizeZero", 0, L"KwAudioTemp0_a.mp3", Bytes{1, 2}},
                      BlobCase{"SizeOne", 1, L"KwAudioTemp0_a.mp3", Bytes{1}},
                      BlobCase{"NoPath", 10, nullptr, Bytes{}},
                      BlobCase{"MissingWorkingCopy", 10, L"KwAudioTemp0_gone.mp3", Bytes{}},
                      BlobCase{"ShortWorkingCopy", 10, L"KwAudioTemp0_short.mp3", Bytes{1, 2, 3}},
                      // Sizes from 2 GiB up are negative as the writer's int.
                      BlobCase{"SizeBeyondInt", 0x80000000u, L"KwAudioTemp0_a.mp3", Bytes{1, 2}}),
    [](const ::testing::TestParamInfo<BlobCase>& info) { return std::string(info.param.name); });

TEST_F(MediaFilesTest, EntryWithoutDataKeepsItsNameAndGetsNoWorkingCopy)
{
    AudioItem audio;
    audio.nSize = 5;
    audio.strWorkPath = L"old";
    EXPECT_TRUE(WriteAudioTempFile(nullptr, 0, L"quiet.mp3", audio));
    EXPECT_STREQ(audio.strName, L"quiet.mp3");
    EXPECT_EQ(audio.nSize, 0u);
    EXPECT_TRUE(audio.strWorkPath.IsEmpty());
    FlashItem flash;
    EXPECT_TRUE(WriteFlashTempFile(flash, 0, nullptr));
    EXPECT_TRUE(flash.strWorkPath.IsEmpty());
    EXPECT_EQ(host.nAudioTempNo, 0);
    EXPECT_EQ(host.nFlashTempNo, 0);
    EXPECT_TRUE(folder.ListFiles().empty());
}

TEST_F(MediaFilesTest, WorkingCopyThatCannotBeWrittenLeavesTheEntryWithoutData)
{
    host.strTempDir = (TempDir() + L"no-such-folder\\").c_str();
    const Bytes stored = {1, 2, 3};
    AudioItem audio;
    EXPECT_FALSE(WriteAudioTempFile(stored.data(), 3, L"a.mp3", audio));
    EXPECT_STREQ(audio.strName, L"a.mp3");
    EXPECT_EQ(audio.nSize, 0u);
    EXPECT_TRUE(audio.strWorkPath.IsEmpty());
    FlashItem flash;
    EXPECT_FALSE(WriteFlashTempFile(flash, 3, stored.data()));
    EXPECT_EQ(flash.nSize, 0u);
    EXPECT_TRUE(flash.strWorkPath.IsEmpty());

    AudioItem added;
    AddAudioFile(added, UserFile(L"b.mp3", stored).c_str());
    EXPECT_EQ(added.nSize, 0u) << "the copy failed";
}

// Data that arrives piece by piece: a filler that cannot have all the bytes, or cannot write
// them, leaves no working copy behind, not even a half-written one.
TEST_F(MediaFilesTest, WorkingCopyFilledPieceByPieceIsKeptOnlyWhole)
{
    struct Case
    {
        const char* name;
        WorkingCopyFiller fill;
        bool bKept;
    };
    const Bytes piece = {1, 2, 3};
    const Case cases[] = {
        {"whole", [&](CFile& f) -> BOOL { f.Write(piece.data(), 3); f.Write(piece.data(), 3); return TRUE; },
         true},
        {"bytes run out", [&](CFile& f) -> BOOL { f.Write(piece.data(), 3); return FALSE; }, false},
        {"write fails",
         [&](CFile& f) -> BOOL {
             f.Write(piece.data(), 3);
             AfxThrowFileException(CFileException::diskFull);
         },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioItem audio;
        EXPECT_EQ(c.bKept, !!WriteAudioTempFile(6, c.fill, L"a.mp3", audio));
        EXPECT_EQ(c.bKept ? 6u : 0u, audio.nSize);
        FlashItem flash;
        EXPECT_EQ(c.bKept, !!WriteFlashTempFile(flash, 6, c.fill));
        EXPECT_EQ(c.bKept ? 6u : 0u, flash.nSize);
        if (c.bKept)
        {
            const Bytes whole = {1, 2, 3, 1, 2, 3};
            EXPECT_EQ(whole, ScratchFolder::ReadBytes(Str(audio.strWorkPath)));
            EXPECT_EQ(whole, ScratchFolder::ReadBytes(Str(flash.strWorkPath)));
            DeleteFileW(audio.strWorkPath);
            DeleteFileW(flash.strWorkPath);
        }
        EXPECT_TRUE(folder.ListFiles().empty());
    }
}

// Names from a book file (or a user) that try to leave the temporary folder, name a device or
// the folder itself, or carry characters a file name cannot.
class HostileNameTest : public MediaFilesTest, public ::testing::WithParamInterface<const wchar_t*>
{
};

TEST_P(HostileNameTest, WorkingCopyStaysInTheTemporaryFolder)
{
    const Bytes stored = {4, 5, 6};
    AudioItem audio;
    ASSERT_TRUE(WriteAudioTempFile(stored.data(), 3, GetParam(), audio));
    EXPECT_STREQ(audio.strName, GetParam()) << "the entry keeps its name for display";
    EXPECT_EQ(ScratchFolder::ReadBytes(Str(audio.strWorkPath)), stored);

    const std::wstring prefix = TempDir() + L"KwAudioTemp0.";
    const std::wstring work = Str(audio.strWorkPath);
    ASSERT_EQ(work.compare(0, prefix.size(), prefix), 0) << testing::PrintToString(work);
    const std::wstring tail = work.substr(prefix.size());
    EXPECT_EQ(tail.find_first_of(L"\\/:*?\"<>|"), std::wstring::npos);
    EXPECT_EQ(tail.find(L".."), std::wstring::npos);
    EXPECT_LE(tail.size(), 100u);
    EXPECT_FALSE(tail.empty());
    EXPECT_NE(tail.back(), L'.');
    EXPECT_NE(tail.back(), L' ');
    EXPECT_NE(tail.front(), L'.');

    wchar_t full[MAX_PATH * 2];
    ASSERT_NE(GetFullPathNameW(work.c_str(), MAX_PATH * 2, full, nullptr), 0u);
    EXPECT_EQ(std::wstring(full), work) << "the path names the file itself";
    EXPECT_EQ(folder.ListFiles(), std::vector<std::wstring>{L"Temp0\\KwAudioTemp0." + tail});
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileNameTest,
    ::testing::Values(L"..\\..\\evil.mp3", L"../../evil.mp3", L"..", L".", L"", L"...mp3",
                      L"C:\\Windows\\win.ini", L"\\\\server\\share\\song.mp3", L"C:evil.mp3",
                      L"a:stream.mp3", L"song.mp3::$DATA", L"CON", L"NUL.mp3", L"x\\", L"trail. . ",
                      L"\x01\x1F\t.mp3", L"<>\"|?*.mp3", L"%s%n%d.mp3"));

TEST_F(MediaFilesTest, LongNameIsCutButKeepsItsExtension)
{
    const std::wstring longName = std::wstring(300, L'\u6B4C') + L".mp3";
    EXPECT_EQ(Str(WorkingCopyName(longName.c_str())), std::wstring(66, L'\u6B4C') + L".mp3");
    const std::wstring longExtension = L"a." + std::wstring(200, L'x');
    EXPECT_EQ(WorkingCopyName(longExtension.c_str()).GetLength(), 70);
    // The longest name a book stores, all Chinese, still gives a working copy.
    const std::wstring storedName = std::wstring(96, L'\u6B4C') + L".mp3";
    const BYTE song[4] = {1, 2, 3, 4};
    AudioItem item;
    ASSERT_TRUE(WriteAudioTempFile(song, 4, storedName.c_str(), item));
    EXPECT_EQ(ScratchFolder::ReadBytes(Str(item.strWorkPath)), std::vector<BYTE>(song, song + 4));
}

struct NameCase
{
    const wchar_t* name;
    const wchar_t* workName;
};

class WorkingCopyNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(WorkingCopyNameTest, KeepsOrdinaryNamesAndMendsTheRest)
{
    EXPECT_STREQ(WorkingCopyName(GetParam().name), GetParam().workName);
}

INSTANTIATE_TEST_SUITE_P(
    Names, WorkingCopyNameTest,
    ::testing::Values(NameCase{L"a.mp3", L"a.mp3"}, NameCase{L"歌 曲 (live).MP3", L"歌 曲 (live).MP3"},
                      NameCase{L"100%.mp3", L"100%.mp3"},
                      NameCase{L"..\\..\\evil.mp3", L"evil.mp3"},
                      NameCase{L"C:/music/a.wma", L"a.wma"}, NameCase{L"a..b...mp3", L"a.b.mp3"},
                      NameCase{L"a:b?.mp3", L"a_b_.mp3"}, NameCase{L"..", L"_"},
                      NameCase{L"", L"_"}, NameCase{L" song.mp3. ", L"song.mp3"},
                      NameCase{L"\U0001F3B5.mp3", L"\U0001F3B5.mp3"},
                      NameCase{L"a\xD800" L"b\xDC00.mp3", L"a_b_.mp3"}, NameCase{L"\xDC00\xD800", L"__"}));
} // namespace
