// What the author is told of files chosen to go into the book that did not go in: each file named
// with why. Songs, background tracks, Flash movies, pictures, imported text and lyrics are either
// taken in with their bytes or refused aloud, never listed or shown without them.
#pragma once
#include "platform/framework/Framework.h"
#include "platform/imagekit/ImageCodecs.h"

#include <vector>

enum class UntakenReason {
  Unreadable,          // the file could not be opened or read (held by another program, no access)
  NotAPicture,         // read, but no picture the program can decode
  WorkingCopyRefused,  // the temporary folder refused the file's working copy
  TooLargeForBook,     // larger than a book holds (kMaxBlockSize)
  ChangedWhileTaken,   // its length changed while it was copied (cut or written by another program)
  ReadShort,           // its reads ended before its length, which stayed as it was
  LengthUnknown,       // no file on a disk whose length the system gives (a pipe, a device)
};

struct UntakenFile {
  CString strPath;
  UntakenReason reason = UntakenReason::Unreadable;
  DWORD dwError = 0;      // the system's error; 0 where it gave none
  ULONGLONG nBytes = 0;   // of TooLargeForBook: the file's size
  PictureRefusal why;     // of NotAPicture: a picture too large, named with its size
};

// The length of an open file, when it is a file on a disk and the system gives its size. A pipe
// or a device has no length to copy and check its reads against (a read of it may wait without
// end, or give what another program writes meanwhile), and none is taken in. False with the
// system's error as the last error: none (0) for what is no file on a disk.
bool KnownLength(HANDLE hFile, ULONGLONG& nLength);

// A file a reader failed on, or would fail on, that tells nothing more: the system's error of
// opening it for reading now (0 when it opens), or LengthUnknown when what opens has no
// KnownLength.
UntakenFile UnreadFile(const CString& strPath);
// A picture that did not load: unreadable when it does not open, else not a picture, for `why`
// the image kit gave (CRasterImage::Load).
UntakenFile UnloadedPicture(const CString& strPath, const PictureRefusal& why);

// A head line, then each file with why (the first ten; beyond them how many there are in all).
CString UntakenFilesMessage(const std::vector<UntakenFile>& files);
// Tells the author through the book host; nothing for an empty list.
void TellUntakenFiles(const std::vector<UntakenFile>& files);
