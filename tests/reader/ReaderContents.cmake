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
# The reader shows BMP, GIF, JPEG, PNG, TIFF and icons, decoded by the image kit's decoders of
# those formats, the ones the authoring program reads them with: of the image kit it carries those
# decoders and the reading of headers that judges every picture before a decoder sees it, but not
# the table of every decoder, the writers or the other formats' readers; of the libraries, none
# for JPEG 2000, and of libjpeg only the decompressor (the compressor starts at jcapimin; libtiff's
# JPEG codec asks for it, and reader/JpegWritingLeftOut.cpp answers instead).
set(image_kit_read JpegCodec JpegErrorTrap ImageSignatures ImagePixels DecodedPictureCache
    ImageHeaders JpegSegments GifFirstFrame TiffDirectory BmpCodec ByteReader GifCodec PngCodec
    TiffCodec)
string(REGEX MATCHALL "libimagekit\\.a\\([A-Za-z0-9_]+\\.cpp\\.obj\\)" members "${map}")
foreach(member ${members})
  string(REGEX REPLACE "libimagekit\\.a\\(([A-Za-z0-9_]+)\\.cpp\\.obj\\)" "\\1" unit "${member}")
  list(FIND image_kit_read ${unit} at)
  if(at EQUAL -1)
    list(APPEND found ${unit})
  endif()
endforeach()
foreach(member "libopenjp2.a(" "libjpeg.a(jcapimin")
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
