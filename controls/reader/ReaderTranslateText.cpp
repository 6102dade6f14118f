#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

// The reader carries no dictionary: every text is shown as stored.
CString TranslateText(LPCWSTR text) {
  return CString(text ? text : L"");
}

}  // namespace NS_KwWinCtrl
