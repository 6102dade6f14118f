/*
 * Appends the head's version to a fixed name, without a separator.
 */
#include "book/SoftwareLine.h"

CString SoftwareLine(const BookHead& head) { return CString(L"Brinwick翻页电子书制作器") + head.strVersion; }
