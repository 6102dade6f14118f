// Text the user typed inside a tagged text (the book text, a song's text): a "<" that would start
// one of the format's own tags is written "<&", so no typed text can open or close an element.
// A "<" already followed by "&"s and such a tag gets one "&" more, which keeps the escape
// reversible; every other "<" is written as it is, so a text without tags is stored as before and
// every file written before reads as before (unless its text held "<&" right before a tag).
#pragma once
#include "platform/framework/Framework.h"

// The names of a format's elements, without brackets or "/", ending with nullptr.
using TagNames = const wchar_t* const*;

CString EscapeTagStarts(const CString& strText, TagNames names);
CString UnescapeTagStarts(const CString& strText, TagNames names);
