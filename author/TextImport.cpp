/*
 * Pours a string into boxes through the target: a helper moves one chunk at a time, and the loop
 * adds pages until the text ends or a box takes nothing.
 */
#include "author/TextImport.h"

namespace {

constexpr size_t kFirstLineLength = 51;

// Offers box nBox the head of the text; false when the box took nothing.
bool FillOne(TextImportTarget& target, int nBox, CString& strText) {
  const CString strOffered = strText.Left(kImportChunk);
  const CString strRest = target.FillBox(nBox, strOffered);
  // Empty text also counts as nothing taken; without this test a box that refuses everything would
  // add pages forever.
  const bool bTook = strRest.GetLength() < strOffered.GetLength();
  // The refused tail goes back in front: of 2500 characters, a box keeping 600 leaves 400 + 1500.
  strText = strRest + strText.Mid(strOffered.GetLength());
  return bTook;
}

}  // namespace

void ImportText(const CString& strText, bool bStartSecond, TextImportTarget& target) {
  CString strLeft = strText;
  if (target.BoxCount() < 2) return;
  if (bStartSecond) {
    if (!FillOne(target, 1, strLeft)) return;
  } else {
    if (!FillOne(target, 0, strLeft)) return;
    if (!strLeft.IsEmpty() && !FillOne(target, 1, strLeft)) return;
  }
  while (!strLeft.IsEmpty()) {
    target.AddPage();
    if (target.BoxCount() < 2) return;
    if (!FillOne(target, 0, strLeft)) return;
    if (!strLeft.IsEmpty() && !FillOne(target, 1, strLeft)) return;
  }
}

CString FirstLineText(const std::vector<CharItem>& chars) {
  CString strLine;
  for (size_t i = 0; i < chars.size() && i < kFirstLineLength && chars[i].ch != L'\n'; ++i)
    strLine += chars[i].ch;
  return strLine;
}
