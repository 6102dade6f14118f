// The e-book's settings checked through its windows, on any e-book of the fitting type: the ones
// the tests make from library books and the ones the authoring program publishes. The registry
// key of the settings is emptied before and restored after each check.
#pragma once
#include <string>

// A text book: the reading line turned on at level 5 in "系统设置" and stored as REG_DWORD
// values; after a restart the dialog shows them and the line underlines content page `nTextPage`
// (0 the first), which holds text.
void CheckReadingLineSettings(const std::wstring& ebook, int nTextPage);

// An album or picture story: automatic flip turned on at 7 s; the e-book turns the page by
// itself, not before 7 s have passed.
void CheckAutomaticFlipSettings(const std::wstring& ebook);
