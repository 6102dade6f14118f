// What both programs say of the pictures of a book they could not take in. Kept apart from the
// book file's writer and the authoring program's storage, which the reader program does without.
#include "book/BookFile.h"
#include "book/BookStorage.h"

namespace {

const wchar_t kUnreadPicturesText[] = L"以下图片无法读取，未能载入：\n";

}  // namespace

CString DescribeUnreadPictures(const std::vector<UnreadPicture>& unread) {
  static const wchar_t* const kSectionNames[SectionId::Count] = {L"封面", L"前言", L"目录", L"正文",
                                                                 L"封底"};
  CString strText;
  for (const UnreadPicture& picture : unread) {
    CString strLine;
    if (picture.nElement < 0) {
      const int nSection = picture.nSection >= 0 && picture.nSection < SectionId::Count
                               ? picture.nSection
                               : SectionId::Cover;
      strLine.Format(L"%s的背景图片", kSectionNames[nSection]);
    } else {
      strLine.Format(L"第%d页的第%d张图片", picture.nPage + 1, picture.nElement + 1);
    }
    if (!strText.IsEmpty()) strText += L"\n";
    strText += strLine;
  }
  return strText;
}

CString UnreadPicturesMessage(const std::vector<UnreadPicture>& unread) {
  return kUnreadPicturesText + DescribeUnreadPictures(unread);
}
