/*
 * Formats a byte count as megabytes, so 1048577 bytes gives "2 MB".
 */
#include "book/SizeText.h"

CString Megabytes(ULONGLONG nBytes) {
  CString strSize;
  strSize.Format(L"%llu MB", static_cast<unsigned long long>((nBytes + (1 << 20) - 1) >> 20));
  return strSize;
}
