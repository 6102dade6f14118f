// The reader program's side of the book file: reading into its document. Kept apart from the
// authoring program's side (BookFile.cpp), whose pictures bring the whole image kit, which the
// reader program does without.
#include "book/BookFileReading.h"
#include "book/ReaderBook.h"

template int ReadBookFile(ReaderBookDocument&, LPCWSTR, std::vector<UnreadPicture>*);

template <class P>
int ReadBookBytes(BasicBookDocument<P>& doc, const BYTE* pBytes, size_t nSize,
                  std::vector<UnreadPicture>* pUnread, std::vector<PendingCopy>* pPending) {
  return BookFileReading::RefusedWhenMemoryRunsShort([&] {
    BookDataSource source;
    if (!source.OpenBytes(pBytes, nSize)) return 0;
    return BookFileReading::ReadBookFrom(doc, source, L"", pUnread, pPending);
  });
}

template int ReadBookBytes(ReaderBookDocument&, const BYTE*, size_t, std::vector<UnreadPicture>*,
                           std::vector<PendingCopy>*);

std::vector<CString> WritePendingCopies(const BYTE* pBytes, size_t nSize,
                                        const std::vector<PendingCopy>& pending, HANDLE hStop) {
  std::vector<CString> unwritten;
  BookDataSource source;
  for (const PendingCopy& copy : pending) {
    if (hStop && WaitForSingleObject(hStop, 0) == WAIT_OBJECT_0) break;
    CFile file;
    bool bWritten = false;
    if (file.Open(copy.strPath, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
      try {
        bWritten = source.OpenBytes(pBytes, nSize) && source.Skip(copy.nOffset) &&
                   source.CopyTo(file, copy.nSize);
        file.Close();
      } catch (CException* e) {
        e->Delete();
        file.Abort();
        bWritten = false;
      }
    }
    if (!bWritten) {
      DeleteFileW(copy.strPath);
      unwritten.push_back(copy.strPath);
    }
  }
  return unwritten;
}
