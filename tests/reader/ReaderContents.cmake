# Fails when the reader program carries a part of the control library that its build leaves out,
# a part of the image kit or an image library it does not read with, or imports Winsock. Run with
# -DMAP=<the reader's linker map>.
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
# Pictures in books are JPEG or GIF: the reader decodes JPEG itself and leaves the rest to the
# system, so of the image kit it carries the JPEG reader alone, and no other format's library;
# besides, the headers' reading that checks every picture before a decoder sees it (a GIF's
# first frame walked, a TIFF's directory judged).
set(image_kit_read JpegCodec JpegErrorTrap ImageSignatures ImagePixels DecodedPictureCache
    ImageHeaders JpegSegments GifFirstFrame TiffDirectory)
string(REGEX MATCHALL "libimagekit\\.a\\([A-Za-z0-9_]+\\.cpp\\.obj\\)" members "${map}")
foreach(member ${members})
  string(REGEX REPLACE "libimagekit\\.a\\(([A-Za-z0-9_]+)\\.cpp\\.obj\\)" "\\1" unit "${member}")
  list(FIND image_kit_read ${unit} at)
  if(at EQUAL -1)
    list(APPEND found ${unit})
  endif()
endforeach()
# Of libjpeg, only the decompressor: the compressor starts at jcapimin.
foreach(member "libtiff.a(" "libopenjp2.a(" "libpng16.a(" "libgif.a(" "libz.a(" "libjpeg.a(jcapimin")
  string(FIND "${map}" "${member}" at)
  if(NOT at EQUAL -1)
    list(APPEND found ${member})
  endif()
endforeach()
list(REMOVE_DUPLICATES found)
string(FIND "${map}" "PagoraReaderMain" reader_main)
if(reader_main EQUAL -1)
  message(FATAL_ERROR "the map names no PagoraReaderMain: not the reader's map?")
endif()
if(found)
  message(FATAL_ERROR "PagoraReader carries what its build leaves out: ${found}")
endif()
