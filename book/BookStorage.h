// Saving, opening and publishing a book: the three document operations that touch the disk.
// Saving and publishing run on a worker thread and write a snapshot of the document taken when
// they start, so the book can be edited, replaced or closed meanwhile; only one save, publish or
// open runs at a time (the document's busy flag). Progress shows only as the host's status text.
// A save or publish of a book holding characters the book file cannot store asks first whether
// to go on, naming them (BookPathDialog::ConfirmGoOn).
#pragma once
#include "platform/framework/Framework.h"
#include "book/BookDocument.h"
#include "book/BookFile.h"
#include "book/BookJobRunner.h"

// Asks for a path when the book has none or bSaveAs is set, then starts the save worker (a job,
// BookJobRunner.h). 1 = started; 0 = cancelled (also at the question about characters the file
// cannot store), or not started, which the author is told: another save or publish runs (asked
// before the dialog), the folder takes no new file, memory runs short. The path is taken and the
// modified flag cleared before the worker starts (both come back when no worker starts); a failed
// save marks the book modified again, and once it has ended (WaitForBookJob) gives the book its
// previous path back and tells the author which file could not be written and why.
int SaveBook(BookDocument& doc, int bSaveAs);

// The save worker; its parameter is the job SaveBook made. Writes the snapshot to a new file
// beside the target, scrambles it and only then puts it in the target's place.
UINT SaveBookThread(LPVOID pParam);

// Opens the book file at the path after any running save or publish has finished: reads it
// without writing it (a scrambled file is restored in memory), then refreshes the host's views.
// 1 = opened; 0 = busy or refused, and then the document is as it was. A book refused because
// its pictures would not fit in memory leaves a status text saying so. *pnRead, when given,
// receives ReadBookFile's result (0 when busy), which tells why a book was refused; a message to
// the user is the caller's business.
int LoadBook(BookDocument& doc, const CString& strPath, int* pnRead = nullptr);

// What both programs tell the user about the pictures a book they read could not take in:
// "以下图片无法读取，未能载入：" and their places, one a line, a picture refused as too large
// followed by why (PictureRefusalText); beyond the first ten, "……共 N 张图片" says how many there
// are in all.
CString UnreadPicturesMessage(const std::vector<UnreadPicture>& unread);

// Why a picture was not taken, in both programs' words: too large, with the size its headers
// declare, or else no picture that can be read.
CString PictureRefusalText(const PictureRefusal& why);

// Asks for the target program, copies the reader program of the book's type next to it and
// starts the publish worker. 1 = started; 0 = cancelled (as for SaveBook) or not started, told as
// for SaveBook, and also when the reader could not be copied; the target is then untouched and
// no copy is left. A publish that fails leaves no e-book and is told once it has ended
// (WaitForBookJob); so is a book whose e-book would be larger than kLargestEbookSize, which is
// not published.
int PublishBook(BookDocument& doc);

// The publish worker; its parameter is the job PublishBook made. Writes the scrambled snapshot
// straight into the reader's copy as the book resource and only then puts the copy in the
// target's place. A reader whose layout leaves the resource to the platform's update, or a book
// that changed while it was written, goes by way of the temporary book file instead.
UINT PublishBookThread(LPVOID pParam);

// Stores the first `dwSize` bytes of the data file in the program at `pszTarget` as resource
// RT_RCDATA `nId`, language 1033, keeping the program's other resources.
// The program is written anew with the resource in it (ProgramResourceWriter); one whose layout
// does not allow that goes through the platform's update (BeginUpdateResourceW and the rest).
// 0 = written; -1 = the data file did not open; -3 = the target is no program that opens
// (BeginUpdateResourceW failed); -6 = UpdateResourceW failed (nothing was written); -7 = the
// program could not be written (EndUpdateResourceW failed).
int PutBookResource(DWORD dwSize, LPCWSTR pszTarget, int nId, LPCWSTR pszDataPath);

// The temporary book file of publishing: "PagoraTemp.efx" in "\Pagora\" of the common
// application data folder.
CString PublishTempBookPath();

// The largest e-book program the reader starts. The loader maps a program whole, as one range of
// the 32-bit address space, and the reader reads its book in place from that mapping; a program
// whose image does not fit the free range it is given does not start (CreateProcess fails with
// ERROR_NOT_ENOUGH_MEMORY). Measured with the shipped i686 reader (large-address aware) under
// Wine (Xvfb, the i386 user-mode emulator), e-books whose size lay in one song block: the image,
// based at 4 MB, has to end below the 1 GB mark; 1,069,445,149 bytes started and showed the book,
// 1,069,644,829 bytes did not, and neither did 1 GiB. Elsewhere a photo album of 1.01e9 bytes was
// seen to start and one of 1.03e9 bytes not to. 950 MB (996,147,200 bytes) stays below both.
constexpr ULONGLONG kLargestEbookSize = 950ull << 20;

// Resource id of the book resource of a published e-book (a resource id, so a macro as the
// resource scripts' ids are), and the language it is written in; readers find it in any language.
#ifndef IDR_BOOKDATA
#define IDR_BOOKDATA 129
#endif
constexpr WORD kBookResourceLanguage = 1033;
