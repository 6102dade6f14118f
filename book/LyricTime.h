// Time tags of lyrics ("[mm:ss.xx]") and the time codes the audio dialogs show.
#pragma once
#include "platform/framework/Framework.h"

// TRUE exactly for the eight characters dd:dd.dd (minutes, seconds, hundredths).
BOOL IsTimeTag(const CString& strText);

// Milliseconds of a time tag; also reads looser forms, so callers check IsTimeTag first.
// Text that does not start like a time gives 0.
int TimeTagToMs(const CString& strText);

// Takes the bracket groups of an .lrc line off in turn: appends the content of each group to
// arrTags and sets strText to what follows the last group (left alone when there is none).
void SplitTimeTags(const CString& strLine, CString& strText, CStringArray& arrTags);

// "mm:ss.xx" of a time in milliseconds; hours are dropped.
CString FormatTimeCode(LONGLONG nMs);

// "mm:ss.xx" of a play position in 100-nanosecond units; hours are dropped.
CString FormatMediaTime(LONGLONG nPosition);
