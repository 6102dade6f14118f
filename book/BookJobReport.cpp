#include "book/BookJobReport.h"

#include "book/BookHost.h"
#include "book/BookStorage.h"
#include "book/ErrorText.h"
#include "book/SizeText.h"

#include <new>

namespace {

const wchar_t kUnsavedText[] = L"无法保存文件";
const wchar_t kUnpublishedText[] = L"无法生成电子书";

LPCWSTR Headline(BookJobKind kind) {
  return kind == BookJobKind::Save ? kUnsavedText : kUnpublishedText;
}

// Why a file failed: the file named when it is not the one the author chose, then the system's
// words.
CString FailureText(const BookJob& job) {
  CString strWhy;
  const CString strFile = job.FailedFile();
  if (!strFile.IsEmpty() && strFile.CompareNoCase(job.strTarget) != 0) strWhy = strFile + L"\n";
  return strWhy + ErrorText(job.Error());
}

// What became of the job, after its first line and its target.
CString OutcomeText(const BookJob& job) {
  switch (job.Outcome()) {
    case BookJobOutcome::Failed:
      return FailureText(job);
    case BookJobOutcome::TooLarge:
      // An e-book larger than its reader can start: how large it would be and what the limit is.
      return L"电子书将有 " + Megabytes(job.EbookSize()) + L"，超过了阅读程序能够启动的最大大小 " +
             Megabytes(kLargestEbookSize) + L"。";
    case BookJobOutcome::GivenUp:
      return L"窗口关闭时，临时书籍文件仍被另一个程序使用：\n" + job.strTempBook +
             L"\n没有再等待它。";
    default:
      return CString();
  }
}

// What the author's files are like now.
CString AfterText(const BookJob& job) {
  if (job.kind == BookJobKind::Publish) return L"没有生成电子书。";
  return job.bTargetExisted ? L"原有的文件没有改变，书籍仍未保存。" : L"书籍仍未保存。";
}

CString JobMessage(const BookJob& job) {
  if (job.Outcome() == BookJobOutcome::Refused)
    return CString(Headline(job.kind)) + L"\n上一次保存或生成电子书尚未完成，请等它完成后再试。";
  return CString(Headline(job.kind)) + L"\n" + job.strTarget + L"\n" + OutcomeText(job) + L"\n" +
         AfterText(job);
}

// Tells the text made; when memory is too short for it, the first line alone.
template <class MakeText>
void Tell(BookJobKind kind, MakeText makeText) {
  try {
    GetBookHost().ShowMessage(makeText());
  } catch (const std::bad_alloc&) {
    try {
      GetBookHost().ShowMessage(Headline(kind));
    } catch (const std::bad_alloc&) {
    }
  }
}

}  // namespace

bool TellBookJob(const BookJob& job) {
  if (job.Outcome() == BookJobOutcome::Done) return true;
  Tell(job.kind, [&] { return JobMessage(job); });
  return false;
}

void TellUnmadeBookJob(BookJobKind kind) {
  Tell(kind, [&] { return CString(Headline(kind)) + L"\n" + ErrorText(ERROR_NOT_ENOUGH_MEMORY); });
}
