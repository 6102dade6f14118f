# Fails when the reader program carries a part of the control library that its build leaves out,
# or imports Winsock. Run with -DMAP=<the reader's linker map>.
file(READ "${MAP}" map)
set(left_out
  CKwComboBox CInComboEdit CKwDropDownWnd CRunTimeListBox CKwMatchPronounce CKwListBox
  CKwListBoxTip CKwIPAddressCtrl CInnerEdit CKwProgressCtrl CKwSpinButtonCtrl CKwTipWnd
  CKwColorPicker CKwFile CKwNetPathExchange StringDictionary DictionaryLifetime)
set(found "")
foreach(name ${left_out})
  string(FIND "${map}" "${name}" at)
  if(NOT at EQUAL -1)
    list(APPEND found ${name})
  endif()
endforeach()
string(TOLOWER "${map}" lower)
string(FIND "${lower}" "ws2_32" winsock)
if(NOT winsock EQUAL -1)
  list(APPEND found ws2_32)
endif()
string(FIND "${map}" "PagoraReaderMain" reader_main)
if(reader_main EQUAL -1)
  message(FATAL_ERROR "the map names no PagoraReaderMain: not the reader's map?")
endif()
if(found)
  message(FATAL_ERROR "PagoraReader carries what its build leaves out: ${found}")
endif()
