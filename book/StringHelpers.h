// The splitters the tagged book text is cut with, and ANSI-to-wide conversion. Both splitters
// append to the caller's array, which is never emptied first.
#pragma once
#include "platform/framework/Framework.h"

// Appends the pieces between occurrences of the delimiter. A text without any delimiter adds
// nothing (not even the whole text); an empty last element of the array (also one that was there
// before the call) is removed. An empty delimiter adds nothing.
void SplitString(const CString& strDelimiter, const CString& strText, CStringArray& arrOut);

// Appends every substring between a start tag and the first end tag at or after it, pairing
// tags by position only (no nesting); an end tag before its start tag gives an empty piece. An
// empty end tag adds nothing.
void ExtractBetween(CStringArray& arrOut, const CString& strStartTag, const CString& strEndTag,
                    const CString& strText);

// Converts NUL-terminated text in the ANSI code page into strOut; returns the number of wide
// characters including the terminator. A null pointer gives an empty string and 0.
int MultiByteToString(const char* pszText, CString& strOut);

// The same conversion as a value; a null pointer gives an empty string.
CString AnsiToString(const char* pszText);
