// What both programs say of the pictures of a book they could not take in. Kept apart from the
// book file's writer and the authoring program's storage, which the reader program does without.
#include "book/BookFile.h"
#include "book/BookStorage.h"
#include "book/ListedMessage.h"

namespace {

// One unread picture's place in words ("封面的背景图片", "第3页的第1张图片"), and why after it
// where the head of the message does not say it all ("：图片太大（…像素），无法读取。").
CString DescribeUnreadPicture(const UnreadPicture& picture) {
  static const wchar_t* const kSectionNames[SectionId::Count] = {L"封面", L"前言", L"目录", L"正文",
                                                                 L"封底"};
  CString strLine;
  if (picture.nElement < 0) {
    const int nSection = picture.nSection >= 0 && picture.nSection < SectionId::Count
                             ? picture.nSection
                             : SectionId::Cover;
    strLine.Format(L"%s的背景图片", kSectionNames[nSection]);
  } else {
    strLine.Format(L"第%d页的第%d张图片", picture.nPage + 1, picture.nElement + 1);
  }
  if (picture.why.IsTooLarge()) strLine += L"：" + PictureRefusalText(picture.why);
  return strLine;
}

}  // namespace

CString PictureRefusalText(const PictureRefusal& why) {
  if (!why.IsTooLarge()) return L"不是可以读取的图片，或已损坏。";
  CString strText;
  strText.Format(L"图片太大（%lld × %lld 像素），无法读取。", why.nWidth, why.nHeight);
  return strText;
}

CString UnreadPicturesMessage(const std::vector<UnreadPicture>& unread) {
  std::vector<CString> lines;
  for (const UnreadPicture& picture : unread) lines.push_back(DescribeUnreadPicture(picture));
  return ListedMessage(L"以下图片无法读取，未能载入：", lines, L"……共 %d 张图片");
}
