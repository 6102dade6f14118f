// The page area's two clocks: the automatic page flip of picture books (a one-second tick) and
// the reading line of text books (a 10 ms tick). Each tick's decision is a function of the
// settings, the book type and the counters, so it is the same on every page.
#pragma once
#include <vector>

#include "book/ReaderBook.h"

// One second: counts towards the next flip. Only albums and picture stories with the flip on
// count; TRUE (and the counter back to 0) once the counter passes iAutoFlipTime, so a flip comes
// every iAutoFlipTime + 1 ticks.
bool AutoFlipTick(int& nFlipTicks, int iAutoFlip, int iAutoFlipTime, int nBookType);

// 10 ms: counts towards the next step of the reading line. Only normal books on a content page
// with the line on count; TRUE (and the counter back to 0) every iShowLineWordNum ticks.
bool ReadingLineTick(int& nLineTicks, int iShowLine, int iShowLineWordNum, int nBookType,
                     int nSection);

// The nLineChar-th character of the page's first two text boxes read one after the other, and
// the top left corner of its box; null past the last one. A box the page does not have reads as
// one without characters.
const CharItem* ReadingLineChar(const ReaderBookPage& page, int nLineChar, POINT& ptOrigin);

// Whether the reading line underlines the character: not U+0000, a line feed or U+3000.
bool IsUnderlined(const CharItem& c);
