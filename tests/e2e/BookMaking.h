// One book of each type made through the authoring program's windows, as an author makes it:
// typed texts, catalog entries, author information, a palette colour for every section,
// background music and the type's media; saved as
// "<Type>.efx" and published as "<Type>.exe". The record of what goes in is made first; the
// making types and loads exactly that, so the checks of the saved book and of the e-book compare
// against the same record.
#pragma once
#include "tests/book/ScratchFolder.h"
#include "tests/e2e/MadeBook.h"
#include "tests/e2e/PagoraDriver.h"

// What a book of the type gets, with its files in the folder.
MadeBook BookToMake(const ScratchFolder& folder, int nType);

// Makes the book in the running program (its media files written into the folder), saves and
// publishes it; the program stays open with the book.
void MakeBookThroughPagora(PagoraDriver& pagora, const ScratchFolder& folder,
                           const MadeBook& made);
