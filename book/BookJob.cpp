/*
 * Keeps the result of one book job: the first outcome recorded stands and later ones change
 * nothing. The failure functions store their details before End sets the outcome, and FailedFile
 * turns the recorded kind of file into a path.
 */
#include "book/BookJob.h"

#include <new>

BookJob::BookJob(BookJobKind kind, BookDocument& doc)
    : kind(kind),
      doc(doc),
      hGiveUp(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      hEnded(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

BookJob::~BookJob() {
  if (hGiveUp) CloseHandle(hGiveUp);
  if (hEnded) CloseHandle(hEnded);
}

void BookJob::End(BookJobOutcome outcome) noexcept {
  if (m_outcome == BookJobOutcome::Running) m_outcome = outcome;
}

void BookJob::Fail(BookJobFile file, DWORD dwError) noexcept {
  if (m_outcome != BookJobOutcome::Running) return;
  m_file = file;
  // Zero would read as success, so a failure without a code gets a general one.
  m_dwError = dwError ? dwError : ERROR_GEN_FAILURE;
  End(BookJobOutcome::Failed);
}

void BookJob::Fail(BookFileFailure&& failure) noexcept {
  if (m_outcome != BookJobOutcome::Running) return;
  // A failure that names no file, the scratch file or the target is put down to the target,
  // whatever the case of the letters.
  const bool bOurs = failure.strFile.IsEmpty() || failure.strFile.CompareNoCase(strScratch) == 0 ||
                     failure.strFile.CompareNoCase(strTarget) == 0;
  if (!bOurs) m_strNamedFile = std::move(failure.strFile);
  Fail(bOurs ? BookJobFile::Target : BookJobFile::Named, failure.dwError);
}

void BookJob::FailTooLarge(ULONGLONG nEbookSize) noexcept {
  if (m_outcome != BookJobOutcome::Running) return;
  m_nEbookSize = nEbookSize;
  End(BookJobOutcome::TooLarge);
}

void BookJob::FailOnException() noexcept {
  try {
    // Rethrows the exception being handled to sort it by type, so call this only from inside a
    // catch block; elsewhere the bare throw ends the program.
    throw;
  } catch (const std::bad_alloc&) {
    Fail(BookJobFile::Target, ERROR_NOT_ENOUGH_MEMORY);
  } catch (CMemoryException* e) {
    e->Delete();
    Fail(BookJobFile::Target, ERROR_NOT_ENOUGH_MEMORY);
  } catch (CException* e) {
    e->Delete();
    Fail(BookJobFile::Target, ERROR_GEN_FAILURE);
  } catch (...) {
    Fail(BookJobFile::Target, ERROR_GEN_FAILURE);
  }
}

CString BookJob::FailedFile() const {
  switch (m_file) {
    case BookJobFile::Target:
      return strTarget;
    case BookJobFile::TargetFolder:
      return TargetFolder();
    case BookJobFile::Reader:
      return strReader;
    case BookJobFile::TempBook:
      return strTempBook;
    case BookJobFile::Named:
      break;
  }
  return m_strNamedFile;
}

CString BookJob::TargetFolder() const {
  const int nSlash = strTarget.ReverseFind(L'\\');
  // The backslash is kept: "C:\Books\a.dat" gives "C:\Books\", while a bare "a.dat" gives the
  // current folder.
  return nSlash < 0 ? CString(L".\\") : strTarget.Left(nSlash + 1);
}
