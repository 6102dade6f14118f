// What both programs say of the pictures of a book they could not take in. Kept apart from the
// book file's writer and the authoring program's storage, which the reader program does without.
#include "book/BookFile.h"
#include "book/BookStorage.h"

namespace {

const wchar_t kUnreadPicturesText[] = L"以下图片无法读取，未能载入：\n";

// How many unread pictures the message names; beyond them it says how many there are in all,
// so a badly damaged book still gives a box that fits the screen.
constexpr size_t kNamedUnreadPictures = 10;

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
  if (unread.size() <= kNamedUnreadPictures)
    return kUnreadPicturesText + DescribeUnreadPictures(unread);
  CString strTotal;
  strTotal.Format(L"\n……共 %d 张图片", static_cast<int>(unread.size()));
  const std::vector<UnreadPicture> named(unread.begin(), unread.begin() + kNamedUnreadPictures);
  return kUnreadPicturesText + DescribeUnreadPictures(named) + strTotal;
}
