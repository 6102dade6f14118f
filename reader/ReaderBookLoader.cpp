/*
 * Takes the reader's book from the module's resource into a document. ExtractBookResource finds
 * and locks the bytes, then LoadBookResourceBytes reads them, lays the text out, hands the outcome
 * to onRead and only then writes the media copies. The gate the players wait at is shut before the
 * handover and opened after the writing, so that order has to stay.
 */
#include "reader/ReaderBookLoader.h"

#include "book/BookFile.h"
#include "book/BookHost.h"
#include "book/ListedMessage.h"
#include "book/NewBook.h"
#include "book/PendingCopiesGate.h"
#include "book/TextBoxLayout.h"
#include "platform/framework/AfxCallGuarded.h"

namespace {

// The bytes of the module's book resource; false when it is empty or cannot be loaded.
bool LoadBookResource(HMODULE hModule, HRSRC hInfo, const void*& pBytes, DWORD& dwSize) {
  // SizeofResource gives 0 on failure as well as for an empty resource, and either ends in false.
  // The locked bytes are the module's own and need no freeing.
  dwSize = SizeofResource(hModule, hInfo);
  HGLOBAL hData = dwSize ? LoadResource(hModule, hInfo) : nullptr;
  pBytes = hData ? LockResource(hData) : nullptr;
  return pBytes != nullptr;
}

}  // namespace

CString UnwrittenCopiesMessage(const std::vector<CString>& unwritten) {
  return ListedMessage(L"\u4EE5\u4E0B\u5A92\u4F53\u6587\u4EF6\u65E0\u6CD5\u5199\u5165\uFF0C"
                       L"\u4E0D\u80FD\u64AD\u653E\uFF1A",
                       unwritten, L"\u2026\u2026\u5171 %d \u4E2A\u6587\u4EF6");
}

int NewBook(ReaderBookDocument& doc) { return NewBook(doc, BookType::Normal); }

int LoadBook(ReaderBookDocument& doc, const CString& strPath) { return ReadBookFile(doc, strPath); }

BookResourceLoad LoadBookResourceBytes(const void* pBytes, DWORD dwSize, ReaderBookDocument& doc,
                                       const CString& strAppName, HANDLE hStop,
                                       std::vector<UnreadPicture>* pUnread,
                                       const BookReadHandler& onRead,
                                       std::vector<CString>* pUnwritten) {
  const BYTE* pBook = static_cast<const BYTE*>(pBytes);
  std::vector<PendingCopy> pending;
  const BookResourceLoad result = AfxCallGuarded(
      [&]() -> BookResourceLoad {
        // A zero timeout only looks at the event. It is looked at once before the reading, so a
        // stop set later does not interrupt that.
        if (hStop && WaitForSingleObject(hStop, 0) == WAIT_OBJECT_0) return BookResourceLoad::GivenUp;
        // The cover shows what the book holds in memory; its media files wait until it does.
        if (ReadBookBytes(doc, pBook, dwSize, pUnread, &pending) != 1)
          return BookResourceLoad::Unreadable;
        // A book file stores no character places: the pages show it laid out as the editor did.
        LayoutBookText(doc, GetBookHost().GetScale());
        doc.strPath = strAppName;
        return BookResourceLoad::Read;
      },
      [] { return BookResourceLoad::Unreadable; });
  // Shut before the book is handed over: its cover may start playing at once.
  const bool bWriteCopies = result == BookResourceLoad::Read && !pending.empty();
  if (bWriteCopies) ClosePendingCopiesGate();
  // From here on only pBook and pending are used, since the callee may already have taken the
  // document.
  if (onRead) onRead(result);
  if (bWriteCopies) {
    // Guarded so that an exception still reaches the opening of the gate; pUnwritten then keeps
    // what it held.
    AfxCallGuarded([&] {
      std::vector<CString> unwritten = WritePendingCopies(pBook, dwSize, pending, hStop);
      if (pUnwritten) *pUnwritten = std::move(unwritten);
    });
    OpenPendingCopiesGate();
  }
  return result;
}

BookResourceLoad ExtractBookResource(HMODULE hModule, ReaderBookDocument& doc,
                                     const CString& strAppName, HANDLE hStop,
                                     std::vector<UnreadPicture>* pUnread,
                                     const BookReadHandler& onRead,
                                     std::vector<CString>* pUnwritten) {
  const HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(IDR_BOOKDATA), MAKEINTRESOURCEW(10));
  const void* pBytes = nullptr;
  DWORD dwSize = 0;
  // On this path LoadBookResourceBytes calls onRead itself; the call further down serves the other
  // outcomes, so onRead hears one outcome.
  if (hInfo && LoadBookResource(hModule, hInfo, pBytes, dwSize))
    return LoadBookResourceBytes(pBytes, dwSize, doc, strAppName, hStop, pUnread, onRead,
                                 pUnwritten);
  // A resource that is found but has size 0 gives Unreadable, not NoBook.
  const BookResourceLoad result = hInfo ? BookResourceLoad::Unreadable : BookResourceLoad::NoBook;
  if (onRead) onRead(result);
  return result;
}
