// A save or publish of the authoring program, from its start on the user-interface thread to the
// end of its worker: what it writes, and what became of it. Every job ends in exactly one
// outcome, the first one recorded; recording one allocates nothing and throws nothing, so memory
// running short can end a job too. The user-interface thread owns the job; the worker records
// its outcome, and the user-interface thread reads it once the worker has ended.
#pragma once
#include "platform/framework/Framework.h"
#include "book/BookDocument.h"
#include "book/BookFile.h"

#include <memory>

enum class BookJobKind { Save, Publish };

enum class BookJobOutcome {
  Running,   // not ended yet
  Done,      // the file is in its place
  Failed,    // a file could not be written or read: FailedFile and Error say which and why
  TooLarge,  // publishing: the e-book would be larger than the reader starts (EbookSize)
  Refused,   // another save or publish was running
  GivenUp,   // the window closed while the publish waited for another program
};

// The files a failure names.
enum class BookJobFile {
  Target,        // the author's file; also the new file written beside it, which is the
                 // author's only as the target
  TargetFolder,  // the folder the target is written in
  Reader,        // publishing: the reader program copied
  TempBook,      // publishing: the temporary book file
  Named,         // another file (a working copy the book is written from), named by the failure
};

class BookJob {
 public:
  // A job on the document; the snapshot, paths and events are the starter's to fill. Check
  // Events() before the job is started.
  BookJob(BookJobKind kind, BookDocument& doc);
  ~BookJob();
  BookJob(const BookJob&) = delete;
  BookJob& operator=(const BookJob&) = delete;

  // Whether the events were made; a job without them cannot run.
  bool Events() const { return hGiveUp && hEnded; }

  void Succeed() noexcept { End(BookJobOutcome::Done); }
  void Refuse() noexcept { End(BookJobOutcome::Refused); }
  void GiveUp() noexcept { End(BookJobOutcome::GivenUp); }
  void Fail(BookJobFile file, DWORD dwError) noexcept;
  // A failure that names its file; the new file beside the target is named as the target.
  void Fail(BookFileFailure&& failure) noexcept;
  void FailTooLarge(ULONGLONG nEbookSize) noexcept;
  // What an exception that ended a step stands for: memory running short or, for anything else
  // thrown, a failure of the target.
  void FailOnException() noexcept;

  BookJobOutcome Outcome() const { return m_outcome; }
  // The path the failure names ("" for Named without a file).
  CString FailedFile() const;
  // The target's folder, with its trailing backslash.
  CString TargetFolder() const;
  DWORD Error() const { return m_dwError; }
  ULONGLONG EbookSize() const { return m_nEbookSize; }

  const BookJobKind kind;
  BookDocument& doc;          // the live document: its busy and modified flags, its path
  // The document as it was when the job started; the worker lets it go when it ends (its
  // pictures may hold a private copy of a book file).
  std::unique_ptr<BookDocument> pSnapshot;
  CString strTarget;          // the book file or the program being published
  // Saving: the path the job and the document swap when the save starts (the target, then the
  // book's previous path), and swap back when it does not save.
  CString strSwappedPath;
  bool bTargetExisted = false;  // saving: the target was there before, and stays if this fails
  bool bStarted = false;        // the document shows the job: busy, status text, new path
  int bWasModified = 0;         // saving: the book's modified flag before the start
  CString strScratch;         // the new file beside the target, put in its place at the end:
                              // the saved book, or the reader's copy that becomes the e-book
  CString strReader;          // publishing: the reader program of the book's type
  CString strTempBook;        // publishing: the temporary book file
  HANDLE hGiveUp;             // set when the window closes: a publish no longer waits
  HANDLE hEnded;              // set by the worker as its very last step

 private:
  void End(BookJobOutcome outcome) noexcept;

  BookJobOutcome m_outcome = BookJobOutcome::Running;
  BookJobFile m_file = BookJobFile::Target;
  CString m_strNamedFile;
  DWORD m_dwError = 0;
  ULONGLONG m_nEbookSize = 0;
};

// The document's busy and modified flags are plain ints that a worker changes while the
// user-interface thread may read them.
inline void SetJobFlag(int& flag, int value) { __atomic_store_n(&flag, value, __ATOMIC_SEQ_CST); }
inline int GetJobFlag(const int& flag) { return __atomic_load_n(&flag, __ATOMIC_SEQ_CST); }
