// One of the five sections of a book: its background and its pages.
#pragma once
#include "book/BookPage.h"
#include <vector>

template <class Pictures>
struct BasicBookSection
{
    int bUseColor = 1;                      // the background colour is painted
    COLORREF crColor = RGB(234, 246, 255);  // background colour
    int bHasImage = 0;                      // a background image is set
    typename Pictures::SectionImage imgBack; // background image
    int bStretch = 0;                       // 1 = stretch the image over the page, 0 = tile it
    int bShowLines = 1;                     // draw ruled reading lines
    std::vector<BasicBookPage<Pictures>> arrPages; // declared last: destroyed before the image
};
