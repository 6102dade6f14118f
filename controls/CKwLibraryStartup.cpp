// The authoring build's start-up objects (the reader build holds none of them yet).
#include "controls/CKwLibraryStartup.h"

#include "controls/StringDictionary.h"

namespace NS_KwWinCtrl {

CKwLibraryStartup::DictionaryLifetime::DictionaryLifetime() {
  LoadStringDictionary(StringDictionaryPath());
}

CKwLibraryStartup::DictionaryLifetime::~DictionaryLifetime() { FreeStringDictionary(); }

}  // namespace NS_KwWinCtrl
