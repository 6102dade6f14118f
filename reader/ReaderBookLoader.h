// Loading the reader's book: the book file a published e-book carries as its resource, read
// into a document of its own that the caller then shows.
#pragma once
#include "platform/framework/Framework.h"
#include "book/ReaderBook.h"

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

// "PagoraTemp.efx" in the common documents folder.
CString ReaderTempBookPath();

// What became of the program's book resource.
enum class BookResourceLoad {
  NoBook,      // the program carries none: the default book stays, without a word
  Read,        // the document holds the stored book
  Unreadable,  // damaged, too large to hold, or its file could not be written or read
  GivenUp,     // stopped before the temporary file was free
};

// How long the loader waits for the temporary book file while another instance uses it.
constexpr DWORD kTempBookFileWait = 60000;

// Writes the module's book resource (RT_RCDATA IDR_BOOKDATA, any language) to
// ReaderTempBookPath(), loads it into `doc` and deletes the file, all under TempBookFileLock;
// the document's path becomes the application name. Only a book that was read changes `doc`.
// The wait for the lock ends after kTempBookFileWait or once hStop (an event, may be null) is
// set. Never throws.
BookResourceLoad ExtractBookResource(HMODULE hModule, ReaderBookDocument& doc,
                                     const CString& strAppName, HANDLE hStop = nullptr);

// ExtractBookResource's work once it holds the resource's bytes: writes them to
// ReaderTempBookPath(), loads the file into `doc` (its text laid out at the host's scale) and
// deletes it, under TempBookFileLock; the document's path becomes the application name. Never
// throws.
BookResourceLoad LoadBookThroughTempFile(const void* pBytes, DWORD dwSize, ReaderBookDocument& doc,
                                         const CString& strAppName, HANDLE hStop = nullptr);
