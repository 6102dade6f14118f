#include "book/BookFile.h"
#include "book/ErrorText.h"
#include "book/ImportedText.h"
#include "book/MediaFiles.h"
#include "tests/book/HeldFile.h"
#include "tests/book/ImportSwap.h"
#include "tests/book/ScratchFolder.h"
#include "tests/book/TestBookHost.h"
#include "tests/FedFifo.h"
#include "tests/HangBound.h"
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<BYTE>;

// A song and a movie already in the book, which a refused file leaves as they were.
struct ItemsBefore
{
    ItemsBefore()
    {
        audio.strName = L"before.mp3";
        audio.nSize = 7;
        audio.strWorkPath = L"before";
        flash.nSize = 7;
        flash.strWorkPath = L"before";
    }
    void ExpectUnchanged() const
    {
        EXPECT_STREQ(L"before.mp3", audio.strName);
        EXPECT_EQ(7u, audio.nSize);
        EXPECT_STREQ(L"before", audio.strWorkPath);
        EXPECT_EQ(7u, flash.nSize);
        EXPECT_STREQ(L"before", flash.strWorkPath);
    }
    AudioItem audio;
    FlashItem flash;
};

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

    std::wstring LargeUserFile(const std::wstring& name, ULONGLONG nBytes)
    {
        const std::wstring path = UserDir() + name;
        EXPECT_TRUE(ScratchFolder::SetFileLength(path, nBytes)) << "error " << GetLastError();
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

// While it exists, this program's writes to files fail as on a full disk.
class FullDisk
{
public:
    FullDisk() : m_swap(reinterpret_cast<void*>(&::WriteFile), reinterpret_cast<void*>(&Write)) {}
    bool Installed() const { return m_swap.Installed(); }

private:
    static BOOL WINAPI Write(HANDLE, LPCVOID, DWORD, LPDWORD pnWritten, LPOVERLAPPED)
    {
        if (pnWritten)
            *pnWritten = 0;
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }

    ImportSwap m_swap;
};

// A file whose bytes cannot reach a working copy is refused with the reason, the item left as it
// was: nothing is ever listed or shown without its bytes, and no working copy begun is left. A
// file of 0 bytes has none to lose and is taken without data.
TEST_F(MediaFilesTest, FileWhoseBytesCannotBeTakenInIsRefusedWithTheReason)
{
    enum Setup { Missing, HeldWithoutSharing, FolderGone, NameTakenByAFolder, DiskFull, Empty };
    struct Case
    {
        const char* name;
        Setup setup;
        UntakenReason reason;
        DWORD dwError; // 0: any error
    };
    const Case cases[] = {
        {"missing", Missing, UntakenReason::Unreadable, ERROR_FILE_NOT_FOUND},
        {"held open without sharing", HeldWithoutSharing, UntakenReason::Unreadable,
         ERROR_SHARING_VIOLATION},
        {"temporary folder gone", FolderGone, UntakenReason::WorkingCopyRefused, ERROR_PATH_NOT_FOUND},
        {"working copy's name taken by a folder", NameTakenByAFolder,
         UntakenReason::WorkingCopyRefused, 0},
        {"disk full while the copy is written", DiskFull, UntakenReason::WorkingCopyRefused,
         ERROR_DISK_FULL},
        {"empty", Empty, UntakenReason::Unreadable, 0},
    };
    const Bytes bytes = {1, 2, 3, 4};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        CreateDirectoryW(scratch.File(L"Temp0\\").c_str(), nullptr);
        host.strTempDir = scratch.File(c.setup == FolderGone ? L"Temp0\\gone\\" : L"Temp0\\").c_str();
        host.nAudioTempNo = host.nFlashTempNo = 0;
        const std::wstring song = scratch.File(L"song.mp3"), movie = scratch.File(L"clip.swf");
        if (c.setup != Missing)
        {
            ScratchFolder::WriteBytes(song, c.setup == Empty ? Bytes() : bytes);
            ScratchFolder::WriteBytes(movie, c.setup == Empty ? Bytes() : bytes);
        }
        if (c.setup == NameTakenByAFolder)
        {
            CreateDirectoryW(scratch.File(L"Temp0\\KwAudioTemp0_song.mp3").c_str(), nullptr);
            CreateDirectoryW(scratch.File(L"Temp0\\KwFlashTemp0.swf").c_str(), nullptr);
        }
        std::vector<std::unique_ptr<HeldFile>> held;
        if (c.setup == HeldWithoutSharing)
            for (const std::wstring& path : {song, movie})
                held.push_back(std::make_unique<HeldFile>(path.c_str()));
        const std::vector<std::wstring> filesBefore = scratch.ListFiles();

        ItemsBefore items;
        AudioItem& audio = items.audio;
        FlashItem& flash = items.flash;
        UntakenFile audioWhy, flashWhy;
        std::unique_ptr<FullDisk> full;
        if (c.setup == DiskFull)
        {
            full = std::make_unique<FullDisk>();
            ASSERT_TRUE(full->Installed());
        }
        const BOOL bAudio = AddAudioFile(audio, song.c_str(), &audioWhy);
        const BOOL bFlash = AddFlashFile(flash, movie.c_str(), &flashWhy);
        full.reset();
        held.clear();

        EXPECT_EQ(filesBefore, scratch.ListFiles()) << "no working copy left";
        if (c.setup == Empty)
        {
            EXPECT_TRUE(bAudio);
            EXPECT_TRUE(bFlash);
            EXPECT_STREQ(audio.strName, L"song.mp3");
            EXPECT_EQ(0u, audio.nSize);
            EXPECT_EQ(0u, flash.nSize);
            EXPECT_TRUE(audio.strWorkPath.IsEmpty());
            EXPECT_TRUE(flash.strWorkPath.IsEmpty());
            continue;
        }
        EXPECT_FALSE(bAudio);
        EXPECT_FALSE(bFlash);
        items.ExpectUnchanged();
        for (const UntakenFile* why : {&audioWhy, &flashWhy})
        {
            EXPECT_EQ(c.reason, why->reason);
            EXPECT_NE(0u, why->dwError);
            if (c.dwError)
            {
                EXPECT_EQ(c.dwError, why->dwError);
            }
        }
        EXPECT_STREQ(audioWhy.strPath, song.c_str());
        EXPECT_STREQ(flashWhy.strPath, movie.c_str());
    }
}

// While it exists, the file at `path` changes just before this program's read number nRead (of
// any file), as when another program cuts or writes it while it is taken in: it takes a new
// length, and every read then goes on as usual; or, with no new length, that read and every later
// one give no bytes while its length stays as it was, as a file whose reads stop short.
class FileChangedAtRead
{
public:
    FileChangedAtRead(const std::wstring& path, int nRead, std::optional<ULONGLONG> nNewLength)
        : m_swap(reinterpret_cast<void*>(&::ReadFile), reinterpret_cast<void*>(&Read))
    {
        s_pfnRead = reinterpret_cast<ReadFn>(m_swap.Imported());
        s_path = path;
        s_nReadsLeft = nRead;
        s_nNewLength = nNewLength;
        s_bChanged = false;
    }
    bool Installed() const { return m_swap.Installed(); }
    // Whether the read came and the file changed.
    static bool Changed() { return s_bChanged; }

private:
    using ReadFn = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

    static BOOL WINAPI Read(HANDLE hFile, LPVOID pBuffer, DWORD nToRead, LPDWORD pnRead,
                            LPOVERLAPPED pOverlapped)
    {
        if (--s_nReadsLeft == 0)
            s_bChanged = !s_nNewLength.has_value() || ScratchFolder::SetFileLength(s_path, *s_nNewLength);
        if (s_nReadsLeft <= 0 && !s_nNewLength.has_value())
        {
            *pnRead = 0;
            return TRUE;
        }
        return s_pfnRead(hFile, pBuffer, nToRead, pnRead, pOverlapped);
    }

    static inline ReadFn s_pfnRead = nullptr;
    static inline std::wstring s_path;
    static inline int s_nReadsLeft = 0;
    static inline std::optional<ULONGLONG> s_nNewLength;
    static inline bool s_bChanged = false;
    ImportSwap m_swap;
};

// While it exists, a named pipe whose server feeds nBytes to the first program that opens it, as
// another program writing into a pipe the author picked.
class FedPipe
{
public:
    explicit FedPipe(DWORD nBytes)
        : m_path(L"\\\\.\\pipe\\pagora-media-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++s_nMade)),
          m_nBytes(nBytes)
    {
        m_hPipe = CreateNamedPipeW(m_path.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_BYTE | PIPE_WAIT, 1, 65536, 65536, 0, nullptr);
        m_hStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (m_hPipe != INVALID_HANDLE_VALUE)
            m_hThread = CreateThread(nullptr, 0, Feed, this, 0, nullptr);
    }
    ~FedPipe()
    {
        SetEvent(m_hStop);
        if (m_hThread)
        {
            WaitForSingleObject(m_hThread, kHangMs);
            CloseHandle(m_hThread);
        }
        if (m_hPipe != INVALID_HANDLE_VALUE)
            CloseHandle(m_hPipe);
        CloseHandle(m_hStop);
    }
    FedPipe(const FedPipe&) = delete;
    FedPipe& operator=(const FedPipe&) = delete;

    bool Made() const { return m_hThread != nullptr; }
    const std::wstring& Path() const { return m_path; }

private:
    static DWORD WINAPI Feed(LPVOID pParam)
    {
        FedPipe& pipe = *static_cast<FedPipe*>(pParam);
        OVERLAPPED overlapped = {};
        overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        const std::vector<BYTE> piece(65536, 0x5A);
        bool bGoing = pipe.Completed(ConnectNamedPipe(pipe.m_hPipe, &overlapped), overlapped);
        for (DWORD nFed = 0; bGoing && nFed < pipe.m_nBytes; nFed += static_cast<DWORD>(piece.size()))
            bGoing = pipe.Completed(WriteFile(pipe.m_hPipe, piece.data(), static_cast<DWORD>(piece.size()),
                                              nullptr, &overlapped),
                                    overlapped);
        CloseHandle(overlapped.hEvent);
        return 0;
    }

    // Whether an overlapped call on the pipe completed before the pipe was told to stop; one
    // still pending then is cancelled.
    bool Completed(BOOL bDone, OVERLAPPED& overlapped)
    {
        const DWORD dwError = bDone ? ERROR_SUCCESS : GetLastError();
        if (dwError == ERROR_SUCCESS || dwError == ERROR_PIPE_CONNECTED)
            return true;
        if (dwError != ERROR_IO_PENDING)
            return false;
        const HANDLE handles[] = {overlapped.hEvent, m_hStop};
        DWORD nDone = 0;
        if (WaitForMultipleObjects(2, handles, FALSE, kHangMs) == WAIT_OBJECT_0)
            return GetOverlappedResult(m_hPipe, &overlapped, &nDone, FALSE) != FALSE;
        CancelIo(m_hPipe);
        GetOverlappedResult(m_hPipe, &overlapped, &nDone, TRUE);
        return false;
    }

    static inline int s_nMade = 0;
    const std::wstring m_path;
    const DWORD m_nBytes;
    HANDLE m_hPipe = INVALID_HANDLE_VALUE;
    HANDLE m_hStop = nullptr;
    HANDLE m_hThread = nullptr;
};

// A disk file's size, as this program asks for it, is refused by the system.
BOOL WINAPI SizeNotGiven(HANDLE, PLARGE_INTEGER)
{
    SetLastError(ERROR_INVALID_FUNCTION);
    return FALSE;
}

// A file that changes between its measuring and the end of its copy is refused with what
// happened, no working copy left, the item as it was: a copy of another length is not the file,
// and one of 0 bytes would be a working copy the size 0 promises not to have. Its length changed
// (another program cutting or still writing it), or its reads stopped short of its unchanged
// length. The file is larger than the pieces it is copied in, so its second read comes after a
// first piece was copied. What has no length to check the copy by is refused before a byte is
// read: a pipe another program feeds that much (a Windows one, or a Unix FIFO reached through the
// drive of the whole Unix file system), a device, a disk file whose size the system does not give;
// the other take-ins (pictures, text, lyrics) name it alike and read none of it.
TEST_F(MediaFilesTest, FileChangedOrReadShortWhileItIsTakenInIsRefusedWithWhy)
{
    constexpr ULONGLONG kLength = 1024 * 1024;
    enum Source { ChangedAtRead, Pipe, Fifo, Device, SizeRefused };
    struct Case
    {
        const char* name;
        Source source;
        int nRead;
        std::optional<ULONGLONG> nNewLength; // none: the reads stop, the length stays
        UntakenReason reason;
        DWORD dwError; // the system's error told with it
    };
    const Case cases[] = {
        {"emptied before its first read", ChangedAtRead, 1, 0, UntakenReason::ChangedWhileTaken, 0},
        {"cut part-way, before its second read", ChangedAtRead, 2, kLength / 2 + 7,
         UntakenReason::ChangedWhileTaken, 0},
        {"grown while it is read", ChangedAtRead, 1, kLength + 7, UntakenReason::ChangedWhileTaken, 0},
        {"reads that give nothing from the first", ChangedAtRead, 1, std::nullopt, UntakenReason::ReadShort, 0},
        {"reads that stop after a first piece", ChangedAtRead, 2, std::nullopt, UntakenReason::ReadShort, 0},
        {"a named pipe fed by another program", Pipe, 0, std::nullopt, UntakenReason::LengthUnknown, 0},
        {"a Unix FIFO fed by another program", Fifo, 0, std::nullopt, UntakenReason::LengthUnknown, 0},
        {"a device", Device, 0, std::nullopt, UntakenReason::LengthUnknown, 0},
        {"a disk file whose size is not given", SizeRefused, 0, std::nullopt, UntakenReason::LengthUnknown,
         ERROR_INVALID_FUNCTION},
    };
    Bytes bytes(kLength);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + i / 251);
    for (const Case& c : cases)
    {
        for (const bool bAudio : {true, false})
        {
            SCOPED_TRACE(std::string(c.name) + (bAudio ? ", a song" : ", a movie"));
            const std::wstring path = UserFile(bAudio ? L"song.mp3" : L"clip.swf", bytes);
            // Each pick of a pipe is a pipe of its own, as each open of one is a connection of its own.
            std::vector<std::unique_ptr<FedPipe>> pipes;
            // One FIFO serves every open of it; it lies outside the user's folder,
            // whose listing shows what the take-in left.
            ScratchFolder fifoFolder;
            std::unique_ptr<FedFifo> fifo;
            if (c.source == Fifo)
            {
                fifo = std::make_unique<FedFifo>(fifoFolder.File(bAudio ? L"song.wav" : L"clip.swf"), kLength);
                ASSERT_TRUE(fifo->Made());
            }
            const auto pick = [&]() -> std::wstring {
                if (c.source == Device)
                    return L"\\\\.\\NUL";
                if (c.source == Fifo)
                    return fifo->PathThroughZ();
                if (c.source != Pipe)
                    return path;
                pipes.push_back(std::make_unique<FedPipe>(static_cast<DWORD>(kLength)));
                EXPECT_TRUE(pipes.back()->Made()) << "error " << GetLastError();
                return pipes.back()->Path();
            };
            const std::wstring picked = pick();
            ItemsBefore items;
            AudioItem& audio = items.audio;
            FlashItem& flash = items.flash;
            UntakenFile why;
            BOOL bTaken = TRUE;
            {
                std::unique_ptr<FileChangedAtRead> change;
                std::unique_ptr<ImportSwap> sizeRefused;
                if (c.source == ChangedAtRead)
                {
                    change = std::make_unique<FileChangedAtRead>(path, c.nRead, c.nNewLength);
                    ASSERT_TRUE(change->Installed());
                }
                if (c.source == SizeRefused)
                {
                    sizeRefused = std::make_unique<ImportSwap>(reinterpret_cast<void*>(&::GetFileSizeEx),
                                                               reinterpret_cast<void*>(&SizeNotGiven));
                    ASSERT_TRUE(sizeRefused->Installed());
                }
                bTaken = bAudio ? AddAudioFile(audio, picked.c_str(), &why)
                                : AddFlashFile(flash, picked.c_str(), &why);
                if (change)
                {
                    ASSERT_TRUE(FileChangedAtRead::Changed()) << "the file was not changed while read";
                }
                if (c.source != ChangedAtRead)
                {
                    const UntakenFile told = UnreadFile(pick().c_str());
                    EXPECT_EQ(UntakenReason::LengthUnknown, told.reason) << "told of a picture, text or lyrics";
                    EXPECT_EQ(c.dwError, told.dwError);
                    CString strText = L"before";
                    EXPECT_FALSE(ReadImportedTextFile(pick().c_str(), strText));
                    EXPECT_STREQ(L"before", strText);
                }
            }
            EXPECT_FALSE(bTaken);
            EXPECT_EQ(c.reason, why.reason);
            EXPECT_EQ(c.dwError, why.dwError);
            EXPECT_STREQ(picked.c_str(), why.strPath);
            items.ExpectUnchanged();
            EXPECT_EQ(std::vector<std::wstring>{L"User\\" + std::wstring(bAudio ? L"song.mp3" : L"clip.swf")},
                      folder.ListFiles())
                << "no working copy left";
            DeleteFileW(path.c_str());
        }
    }
}

// A file larger than a book holds is refused with its size before a byte of it is copied: its
// size, stored in 32 bits and read back as an int, would cut it or make a book that no program
// opens again. The smallest such file, and files whose size in 32 bits says 0 or 2 bytes.
TEST_F(MediaFilesTest, FileLargerThanABookHoldsIsRefusedWithItsSize)
{
    for (const ULONGLONG nBytes : {kMaxBlockSize + 1ull, 0x100000000ull, 0x100000002ull})
    {
        SCOPED_TRACE(nBytes);
        const std::wstring path = LargeUserFile(L"long.mp3", nBytes);
        AudioItem audio;
        FlashItem flash;
        UntakenFile audioWhy, flashWhy;
        EXPECT_FALSE(AddAudioFile(audio, path.c_str(), &audioWhy));
        EXPECT_FALSE(AddFlashFile(flash, path.c_str(), &flashWhy));
        for (const UntakenFile* why : {&audioWhy, &flashWhy})
        {
            EXPECT_EQ(UntakenReason::TooLargeForBook, why->reason);
            EXPECT_EQ(nBytes, why->nBytes);
            EXPECT_STREQ(path.c_str(), why->strPath);
        }
        EXPECT_TRUE(audio.strName.IsEmpty());
        EXPECT_EQ(0u, audio.nSize);
        EXPECT_EQ(0u, flash.nSize);
        EXPECT_TRUE(audio.strWorkPath.IsEmpty());
        EXPECT_TRUE(flash.strWorkPath.IsEmpty());
        EXPECT_EQ(std::vector<std::wstring>{L"User\\long.mp3"}, folder.ListFiles())
            << "no working copy";
    }
}

// One message tells every file not taken in, each with why; the system's words where it gave
// some, the temporary folder where it refused the copy.
TEST_F(MediaFilesTest, UntakenFilesAreNamedWithWhy)
{
    host.strTempDir = L"C:\\Temp0\\";
    const CString kLengthUnknown =
        L"无法得知文件的大小：它不是磁盘上的文件（可能是管道或设备），或系统没有给出它的大小。";
    const CString strMessage = UntakenFilesMessage(
        {UntakenFile{L"C:\\a.mp3", UntakenReason::Unreadable, ERROR_SHARING_VIOLATION},
         UntakenFile{L"C:\\b.swf", UntakenReason::WorkingCopyRefused, ERROR_ACCESS_DENIED},
         UntakenFile{L"C:\\c.bmp", UntakenReason::NotAPicture, 0},
         UntakenFile{L"C:\\d.txt", UntakenReason::Unreadable, 0},
         UntakenFile{L"C:\\e.jpg", UntakenReason::NotAPicture, 0, 0, PictureRefusal{52171, 51915}},
         UntakenFile{L"C:\\f.mp3", UntakenReason::TooLargeForBook, 0, 0x100000001ull},
         UntakenFile{L"C:\\g.swf", UntakenReason::ChangedWhileTaken},
         UntakenFile{L"C:\\h.swf", UntakenReason::ReadShort},
         UntakenFile{L"C:\\i.wav", UntakenReason::LengthUnknown},
         UntakenFile{L"C:\\j.mp3", UntakenReason::LengthUnknown, ERROR_INVALID_FUNCTION}});
    const CString strExpected = CString(L"以下文件未能加入书中：\n") + L"C:\\a.mp3\n文件无法读取。\n" +
                                ErrorText(ERROR_SHARING_VIOLATION) + L"\nC:\\b.swf\n" +
                                L"临时文件夹中无法存放它的副本：\nC:\\Temp0\\\n" +
                                ErrorText(ERROR_ACCESS_DENIED) + L"\nC:\\c.bmp\n" +
                                L"不是可以读取的图片，或已损坏。\nC:\\d.txt\n文件无法读取。\nC:\\e.jpg\n" +
                                L"图片太大（52171 × 51915 像素），无法读取。\n" +
                                L"C:\\f.mp3\n文件太大（4097 MB），书中只能存放小于 2048 MB 的文件。\n" +
                                L"C:\\g.swf\n文件在加入书中时大小改变了，可能正被其他程序写入。\n" +
                                L"C:\\h.swf\n文件无法完整读取：读到的内容比文件的大小短。\n" +
                                L"C:\\i.wav\n" + kLengthUnknown + L"\nC:\\j.mp3\n" + kLengthUnknown + L"\n" +
                                ErrorText(ERROR_INVALID_FUNCTION);
    EXPECT_STREQ(strExpected, strMessage);
    EXPECT_NE(ErrorText(ERROR_SHARING_VIOLATION), ErrorText(ERROR_ACCESS_DENIED));

    TellUntakenFiles({});
    EXPECT_TRUE(host.arrMessages.empty()) << "nothing to tell";
    TellUntakenFiles({UnreadFile((UserDir() + L"gone.txt").c_str())});
    ASSERT_EQ(1u, host.arrMessages.size());
    EXPECT_NE(-1, host.arrMessages[0].Find(ErrorText(ERROR_FILE_NOT_FOUND)));

    // A picture that opens but does not decode is no picture, told with why the image kit refused
    // it; one that does not open is unread.
    const std::wstring text = UserFile(L"note.bmp", {'t', 'e', 'x', 't'});
    const UntakenFile large = UnloadedPicture(text.c_str(), PictureRefusal{40000, 2});
    EXPECT_EQ(UntakenReason::NotAPicture, large.reason);
    EXPECT_EQ(40000, large.why.nWidth);
    EXPECT_EQ(2, large.why.nHeight);
    const UntakenFile gone = UnloadedPicture((UserDir() + L"gone.bmp").c_str(), PictureRefusal{40000, 2});
    EXPECT_EQ(UntakenReason::Unreadable, gone.reason);
    EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), gone.dwError);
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
    EXPECT_FALSE(AddAudioFile(added, UserFile(L"b.mp3", stored).c_str())) << "the copy failed";
    EXPECT_EQ(added.nSize, 0u);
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
