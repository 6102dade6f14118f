#include "book/BookJobRunner.h"

#include "book/BookHost.h"
#include "book/BookJobReport.h"
#include "platform/framework/AfxThread.h"
#include "platform/framework/CHandleMap.h"

#include <new>
#include <utility>

namespace {

const wchar_t kSavingText[] = L"\u6B63\u5728\u4FDD\u5B58\u4E2D...";  // "正在保存中..."

// The job that runs now or ran last, until its outcome is told. User-interface thread only.
// Shared with the waits for it: a wait entered again from inside another (a close sent while a
// close waits) may tell the job first, and its events must outlive both waits.
std::shared_ptr<BookJob> g_pJob;

// The thread that runs the jobs, one at a time: made for the first job and kept for the next
// ones, since under Wine starting a thread costs about a third of writing a book of 20 MB. Woken
// by g_hJobReady, it runs g_pfnWorker on g_pJobParam; the user-interface thread sets both before
// the event, and again only once that job has ended.
CWinThread* g_pJobThread = nullptr;
HANDLE g_hJobReady = nullptr;
AFX_THREADPROC g_pfnWorker = nullptr;
LPVOID g_pJobParam = nullptr;

UINT RunJobs(LPVOID) {
  while (WaitForSingleObject(g_hJobReady, INFINITE) == WAIT_OBJECT_0) {
    g_pfnWorker(g_pJobParam);
    // Between jobs is this thread's idle point: the wrappers a job made go.
    AfxDeleteTempMaps();
  }
  return 1;
}

// The thread that runs the jobs, made when there is none yet; false when it cannot be made.
bool MakeJobThread() {
  if (g_pJobThread) return true;
  if (!g_hJobReady) g_hJobReady = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!g_hJobReady) return false;
  g_pJobThread = AfxBeginThread(RunJobs, nullptr);
  return g_pJobThread != nullptr;
}

// The document shows the job. The status text comes last: it may run short of memory.
void ShowJob(BookJob& job) {
  BookDocument& doc = job.doc;
  SetJobFlag(doc.bBusy, 1);
  if (job.kind == BookJobKind::Save) {
    std::swap(doc.strPath, job.strSwappedPath);
    job.bWasModified = GetJobFlag(doc.bModified);
    SetJobFlag(doc.bModified, 0);
  }
  job.bStarted = true;
  GetBookHost().SetStatusText(kSavingText);
}

void ClearStatus() noexcept {
  try {
    GetBookHost().SetStatusText(L"");
  } catch (...) {
  }
}

void DeleteScratch(const BookJob& job) noexcept {
  if (!job.strScratch.IsEmpty()) DeleteFileW(job.strScratch);
}

// A job that did not start: the document as it was, and no new file beside the target.
void TakeBack(BookJob& job) noexcept {
  if (job.bStarted) {
    BookDocument& doc = job.doc;
    if (job.kind == BookJobKind::Save) {
      std::swap(doc.strPath, job.strSwappedPath);
      SetJobFlag(doc.bModified, job.bWasModified);
    }
    SetJobFlag(doc.bBusy, 0);
    ClearStatus();
  }
  DeleteScratch(job);
}

// The worker's last step. The snapshot goes now; the outcome stays for the user-interface thread.
void EndJob(BookJob& job) noexcept {
  const bool bDone = job.Outcome() == BookJobOutcome::Done;
  if (!bDone) DeleteScratch(job);
  job.pSnapshot.reset();
  BookDocument& doc = job.doc;
  // A failed publish loses no edit: the modified flag is the saving's business.
  if (job.kind == BookJobKind::Save && !bDone) SetJobFlag(doc.bModified, 1);
  SetJobFlag(doc.bBusy, 0);
  ClearStatus();
  try {
    GetBookHost().BookJobEnded();
  } catch (...) {
  }
  SetEvent(job.hEnded);
}

}  // namespace

std::unique_ptr<BookJob> MakeBookJob(BookJobKind kind, BookDocument& doc) {
  if (!GetJobFlag(doc.bBusy)) WaitForBookJob();
  // The wait handles messages, and one of them may have started a job.
  const bool bBusy = GetJobFlag(doc.bBusy) != 0 || g_pJob;
  std::unique_ptr<BookJob> pJob;
  try {
    pJob.reset(new BookJob(kind, doc));
  } catch (const std::bad_alloc&) {
    TellUnmadeBookJob(kind);
    return nullptr;
  }
  if (!bBusy) return pJob;
  pJob->Refuse();
  TellBookJob(*pJob);
  return nullptr;
}

int LaunchBookJob(std::unique_ptr<BookJob> pJob, AFX_THREADPROC pfnWorker, bool bPrepared) {
  BookJob& job = *pJob;
  if (bPrepared && g_pJob) {
    // Another job started while this one was prepared (its file dialog handles messages): one
    // that ended is told, and one that runs keeps the worker; this one is refused.
    if (!GetJobFlag(job.doc.bBusy)) WaitForBookJob();
    if (g_pJob) job.Refuse();
  }
  if (bPrepared && !job.Events()) job.Fail(BookJobFile::Target, ERROR_NO_SYSTEM_RESOURCES);
  // Holds the job from here to the end, whichever way it goes.
  std::shared_ptr<BookJob> pHeld;
  if (bPrepared && job.Outcome() == BookJobOutcome::Running) {
    try {
      // Memory may run short here, before the document shows the job; the job then stays pJob's.
      pHeld = std::move(pJob);
      ShowJob(job);
      if (!MakeJobThread()) job.Fail(BookJobFile::Target, GetLastError());
    } catch (...) {
      job.FailOnException();
    }
    if (job.Outcome() == BookJobOutcome::Running) {
      // Registered before it runs: a worker that ends at once is then waited for.
      g_pJob = std::move(pHeld);
      g_pfnWorker = pfnWorker;
      g_pJobParam = &job;
      SetEvent(g_hJobReady);
      return 1;
    }
  }
  TakeBack(job);
  if (job.Outcome() != BookJobOutcome::Running) TellBookJob(job);
  return 0;
}

void RunBookJob(BookJob& job, bool (*work)(BookJob&)) noexcept {
  try {
    if (work(job) &&
        MoveFileExW(job.strScratch, job.strTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      job.Succeed();
    else
      job.Fail(BookJobFile::Target, GetLastError());  // unless the work recorded why
  } catch (...) {
    job.FailOnException();
  }
  EndJob(job);
}

bool WaitForBookJob() {
  if (!g_pJob) return true;
  const std::shared_ptr<BookJob> pJob = g_pJob;
  AfxWaitForThreadPainting(pJob->hEnded);
  // A wait inside this one told it already.
  if (g_pJob != pJob) return pJob->Outcome() == BookJobOutcome::Done;
  g_pJob.reset();
  BookDocument& doc = pJob->doc;
  // Nothing was saved under the new name.
  if (pJob->kind == BookJobKind::Save && pJob->Outcome() != BookJobOutcome::Done &&
      doc.strPath == pJob->strTarget)
    std::swap(doc.strPath, pJob->strSwappedPath);
  return TellBookJob(*pJob);
}

void TellEndedBookJob() {
  // The worker says so just before its very last step, and the word may come first: a job that is
  // no longer busy is at that step. One that is busy started after the job that said it.
  if (g_pJob && !GetJobFlag(g_pJob->doc.bBusy)) WaitForBookJob();
}

void GiveUpBookWaits() {
  if (g_pJob) SetEvent(g_pJob->hGiveUp);
}
