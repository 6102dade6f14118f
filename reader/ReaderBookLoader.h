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
// open, lacks the magic or is cut short leaves the document as it was. Returns 1.
int LoadBook(ReaderBookDocument& doc, const CString& strPath);

// "PagoraTemp.efx" in the common documents folder.
CString ReaderTempBookPath();

// Writes the module's book resource (RT_RCDATA IDR_BOOKDATA, any language) to
// ReaderTempBookPath(), loads it into `doc` and deletes the file, all under TempBookFileLock;
// the document's path becomes the application name. Without a resource nothing is written and
// `doc` stays as it was. 1 = the resource was written out whole, 0 otherwise. Never throws.
int ExtractBookResource(HMODULE hModule, ReaderBookDocument& doc, const CString& strAppName);

// ExtractBookResource's work once it holds the resource's bytes: writes them to
// ReaderTempBookPath(), loads the file into `doc` (its text laid out at the host's scale) and
// deletes it, under TempBookFileLock; the document's path becomes the application name. 1 = the bytes were written out whole. Never throws.
int LoadBookThroughTempFile(const void* pBytes, DWORD dwSize, ReaderBookDocument& doc,
                            const CString& strAppName);
