// The reader program's side of the book file: reading into its document. Kept apart from the
// authoring program's side (BookFile.cpp), whose pictures bring the whole image kit, which the
// reader program does without.
#include "book/BookFileReading.h"
#include "book/ReaderBook.h"

template int ReadBookFile(ReaderBookDocument&, LPCWSTR, std::vector<UnreadPicture>*);
