// The line naming the program that made a book, as both programs' author-information dialogs
// show it.
#pragma once
#include "book/BookDocument.h"

// The product name followed directly by the book's version string.
CString SoftwareLine(const BookHead& head);
