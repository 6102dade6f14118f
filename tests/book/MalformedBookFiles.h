// Book files damaged the ways a broken copy or a crafted file is: cut short in every part, sizes
// and counts past the end or wrapping around, names that climb out of the temporary folder,
// elements placed on pages and sections that do not exist, data that does not decode. Each is one
// change to the bytes of one sample book, so the reading code and the running reader are put to
// the same table.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "book/BookDocument.h"

struct MalformedBookFileCase {
  const char* name;
  std::function<void(std::vector<BYTE>&)> mutate;  // of the plain sample's bytes
  int expected;                                     // ReadBookFile's result
  // Checks a book read from the file (expected 1); null when there is nothing more to check.
  std::function<void(const BookDocument&)> check;
};

// The sample the table changes: a music box with every media kind, entries without data among
// them, written plain to `bookPath` (its bytes are returned). Its source files are written to
// `sourceDir` (with a trailing backslash), its working copies to the book host's temporary folder.
std::vector<BYTE> WriteMalformedSample(const std::wstring& sourceDir, const std::wstring& bookPath);

const std::vector<MalformedBookFileCase>& MalformedBookFiles();
