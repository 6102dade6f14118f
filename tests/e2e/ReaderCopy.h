// A copy of the reader program made into an e-book the way publishing makes one, for tests that
// need e-books whose book bytes they choose (malformed ones, too).
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "book/BookDocument.h"

class ScratchFolder;

// Copies `reader` from bin/ to `target` and stores `book` in it as RT_RCDATA 129, language 1033;
// with no bytes the copy carries no book. False when either step failed.
bool WriteReaderCopy(const std::wstring& target, const std::vector<BYTE>& book,
                     const wchar_t* reader = L"PagoraViewer.exe");
// The document as publishing stores it: written scrambled beside `target` ("<name>.exe" gets
// "<name>.efx"), then carried by a copy of `reader` at `target`. False when a step failed.
bool WriteEbook(const std::wstring& target, const BookDocument& doc, const wchar_t* reader = L"PagoraViewer.exe");
// An e-book "<name>.exe" in the folder carrying a new book of the type with that many content
// pages, as publishing makes it; empty when it could not be written.
std::wstring NewEbook(const ScratchFolder& folder, int nType, size_t nContentPages, const wchar_t* name);
