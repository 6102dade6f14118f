// A size in bytes as the author is told it.
#pragma once
#include "platform/framework/Framework.h"

// Whole megabytes, rounded up ("2049 MB"): a size above a limit never reads as the limit.
CString Megabytes(ULONGLONG nBytes);
