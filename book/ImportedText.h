// Text files the author imports (text for the pages, lyrics) all read the same way: a UTF-16 file
// by its byte-order mark (either byte order), UTF-8 when the file carries the UTF-8 mark or is
// valid UTF-8 holding multi-byte sequences (what today's editors save), anything else in the
// ANSI code page. NUL characters never enter the book: they are left out.
#pragma once
#include "platform/framework/Framework.h"

CString DecodeImportedText(const BYTE* pBytes, size_t nCount);

// The whole file decoded; false, with strText unchanged, when it does not open or read or has no
// known length (a pipe, a device: UnreadFile says so).
bool ReadImportedTextFile(const CString& strPath, CString& strText);

// The lines of a text: a line ends at CR LF, CR or LF; a last line without an end counts too.
void SplitTextLines(const CString& strText, CStringArray& arrLines);
