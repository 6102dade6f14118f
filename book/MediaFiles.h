// Working copies of the book's media: a user's audio or Flash file taken in, book-file data turned
// back into a file, and a working copy's bytes handed to the book-file writer. Working copies live
// in the host's temporary folder, numbered by the host's counters.
#pragma once
#include "book/AudioItem.h"
#include "book/FlashItem.h"
#include "book/UntakenFiles.h"

#include <functional>

// Fills size, name and working copy ("KwAudioTemp<n>_<name>") from the user's file; a file of 0
// bytes gets size 0 and no working copy (an empty path), as an entry stored without data. FALSE,
// the item as it was and nothing of the file left in the temporary folder, when the file cannot
// be opened or read, has no known length (KnownLength: a pipe, a device), is larger than a book holds (kMaxBlockSize), its working copy cannot be
// made, or its length changed while it was copied; *pWhy then says which.
BOOL AddAudioFile(AudioItem& item, const CString& path, UntakenFile* pWhy = nullptr);
// Fills size and working copy ("KwFlashTemp<n>.swf"), as AddAudioFile.
BOOL AddFlashFile(FlashItem& item, const CString& path, UntakenFile* pWhy = nullptr);

// The working copy's nSize bytes in a new buffer (new[]; the caller delete[]s it). FALSE, with
// nothing allocated, when the item has no data or its working copy is missing or too short.
BOOL ReadAudioBlob(const AudioItem& item, int& size, BYTE*& data);
BOOL ReadFlashBlob(const FlashItem& item, int& size, BYTE*& data);

// Turns book-file data into the item's working copy ("KwAudioTemp<n>.<name>", "KwFlashTemp<n>.swf")
// and fills name (audio), path and size. Without data, or when the copy cannot be written, the item
// keeps its name and gets size 0; the result is FALSE only in the latter case.
BOOL WriteAudioTempFile(const BYTE* data, int size, const CString& name, AudioItem& item);
BOOL WriteFlashTempFile(FlashItem& item, int size, const BYTE* data);

// Puts the bytes of a working copy being made into its open file, throwing the file's
// exceptions when they cannot be written; FALSE when the bytes could not all be had.
typedef std::function<BOOL(CFile& file)> WorkingCopyFiller;
// The same for data that arrives piece by piece (a block read from a book file), so it is never
// held whole: `fill` writes the `size` bytes. FALSE, with no working copy left, when the copy
// cannot be written or `fill` fails.
BOOL WriteAudioTempFile(int size, const WorkingCopyFiller& fill, const CString& name,
                        AudioItem& item);
BOOL WriteFlashTempFile(FlashItem& item, int size, const WorkingCopyFiller& fill);
// Names the item's working copy as the two above do (its number taken) and fills name (audio),
// path and size, without making the file: the caller writes it later. Without data the item gets
// no working copy.
void NameAudioTempFile(int size, const CString& name, AudioItem& item);
void NameFlashTempFile(FlashItem& item, int size);

// The part of a name that may follow a working-copy prefix: its last path component with reserved
// characters replaced, no run of dots, no trailing dot or space, and a bounded length that keeps
// the extension. A name never decides where a working copy is written.
CString WorkingCopyName(const CString& name);
