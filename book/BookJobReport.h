// What the author is told of a save or publish: every outcome but "done" in a message box, in
// the program's language, through the host.
#pragma once
#include "book/BookJob.h"

// Tells the job's outcome unless it was done; true when it was. When memory is too short for the
// whole message, its first line is told alone.
bool TellBookJob(const BookJob& job);

// A save or publish that memory running short ended before its job could be made.
void TellUnmadeBookJob(BookJobKind kind);
