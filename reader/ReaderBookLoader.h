// Loading the reader's book: the book file a published e-book carries as its resource, read
// from the program's memory into a document of its own that the caller then shows.
#pragma once
#include "platform/framework/Framework.h"
#include "book/BookFile.h"
#include "book/ReaderBook.h"

#include <functional>
#include <vector>

// Resource id of the book a published e-book carries (type RT_RCDATA).
#ifndef IDR_BOOKDATA
#define IDR_BOOKDATA 129
#endif

// The reader's own NewBook: always a normal book. Returns 1.
int NewBook(ReaderBookDocument& doc);

// Reads the book file at the path, plain or scrambled, without writing it. A file that does not
// open, lacks the magic or is cut short leaves the document as it was. ReadBookFile's result: 1
// when the book was read.
int LoadBook(ReaderBookDocument& doc, const CString& strPath);

// What became of the program's book resource.
enum class BookResourceLoad {
  NoBook,      // the program carries none: the default book stays, without a word
  Read,        // the document holds the stored book
  Unreadable,  // damaged or too large to hold
  GivenUp,     // stopped before the book was read
};

// Told the outcome once the book is read (or refused), before the media are written; from then
// on the document is the callee's to take.
using BookReadHandler = std::function<void(BookResourceLoad)>;

// Reads the module's book resource (RT_RCDATA IDR_BOOKDATA, any language) into `doc`; the
// document's path becomes the application name. Only a book that was read changes `doc`, and
// pictures it could not take in are listed in pUnread when given. onRead, when given, hears the
// outcome whatever it is. Nothing is read once hStop (an event, may be null) is set. The
// document's pictures refer to the resource: the module stays loaded while they live. Working
// copies that could not be made or written are listed in pUnwritten when given. Never throws.
BookResourceLoad ExtractBookResource(HMODULE hModule, ReaderBookDocument& doc,
                                     const CString& strAppName, HANDLE hStop = nullptr,
                                     std::vector<UnreadPicture>* pUnread = nullptr,
                                     const BookReadHandler& onRead = nullptr,
                                     std::vector<CString>* pUnwritten = nullptr);

// ExtractBookResource's work once it holds the resource's bytes, which must stay as long as the
// document's pictures, which refer to them (and at least until it returns). The book is read
// straight from them, its text laid out at the host's scale, and nothing is written before
// onRead has it: the audio and Flash working copies are made and written after, and no longer
// once hStop is set; until then a player waits for them (PendingCopiesGate.h). The temporary book
// file is never used. Never throws.
BookResourceLoad LoadBookResourceBytes(const void* pBytes, DWORD dwSize, ReaderBookDocument& doc,
                                       const CString& strAppName, HANDLE hStop = nullptr,
                                       std::vector<UnreadPicture>* pUnread = nullptr,
                                       const BookReadHandler& onRead = nullptr,
                                       std::vector<CString>* pUnwritten = nullptr);

// What the reader tells of media working copies it could not write: "以下媒体文件无法写入，不能播放："
// and the first ten, one a line, then how many there are in all.
CString UnwrittenCopiesMessage(const std::vector<CString>& unwritten);
