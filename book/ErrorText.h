// The system's words for an error, as the programs tell the author of a failure.
#pragma once
#include "platform/framework/Framework.h"

// In the user's language; "错误代码 n。" where the system has no words for it.
CString ErrorText(DWORD dwError);
