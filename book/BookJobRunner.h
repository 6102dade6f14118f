// The one save or publish that runs at a time: its start on the user-interface thread, the frame
// of its worker, and the wait for its end, which tells the author its outcome (BookJobReport).
#pragma once
#include "book/BookJob.h"

#include <memory>

// The job of a save or publish about to be asked for. None (and the author is told why) while
// another job runs, or when memory runs short; a job that ended before is told first.
// User-interface thread only.
std::unique_ptr<BookJob> MakeBookJob(BookJobKind kind, BookDocument& doc);

// Starts the worker on a job whose preparation (the file dialog, the snapshot, the new file
// beside the target) succeeded, once the document shows the job: busy, "正在保存中...", and for a
// save its new path and the modified flag cleared (the worker marks the book again when the save
// fails). A job that does not start leaves the document as it was, removes the new file beside
// the target and is told, unless it was cancelled (not prepared, no outcome). A job that started
// and ended while this one was prepared is told first; one still running refuses this one, which
// never takes its place. 1 = started.
int LaunchBookJob(std::unique_ptr<BookJob> pJob, AFX_THREADPROC pfnWorker, bool bPrepared);

// The worker's frame: runs the work, which writes the target's new file (strScratch), and puts
// that file in the target's place. Whatever way the work ends, exceptions included, the job ends
// in one outcome; unless it is done, the new file goes and a save's book is marked modified
// again. The document is then free, and the host hears that the job ended.
void RunBookJob(BookJob& job, bool (*work)(BookJob&)) noexcept;

// Waits until a running save or publish has finished, painting the windows and handling messages
// sent to this thread meanwhile (the worker's status text is such a message), then tells the
// author its outcome unless it was done, and gives a failed save's book its previous path back.
// Closing the program, a new book and opening one call it first, so no save or publish is cut off
// (a publish reads the book's working copies in the program's temporary folder) and a failed save
// still shows as unsaved changes. False when the job it waited for did not end done. A message
// handled meanwhile may wait again (a close sent while a close waits): the job is told once, by
// the wait that ends first, and both hear its outcome. User-interface thread only.
bool WaitForBookJob();

// What the host does on BookJobEnded, on the user-interface thread: tells the author the ended
// job's outcome, without waiting for a job that still runs.
void TellEndedBookJob();

// The window is closing: a running publish no longer waits for another program to finish with
// the temporary book file (it is given up at once, leaving no e-book; WaitForBookJob tells it).
void GiveUpBookWaits();
