// A Flash movie of a page. The movie bytes live in a working copy in the per-instance temporary
// folder, not in the record.
#pragma once
#include "platform/framework/Framework.h"

struct FlashItem
{
    UINT32 nSize = 0;    // size of the .swf file; 0 or 1 means no data
    CString strWorkPath; // working copy, "KwFlashTemp%d.swf" in the per-instance temporary folder
};
