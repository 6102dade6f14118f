/*
 * Translates between a page's place in the book (section and page) and one running number, and
 * works out where the page buttons and turns lead. Numbers run from the cover at 0 through preface
 * 1, contents 2 and the content pages from 3 to the back cover; this relies on the section ids
 * having that same order and values. The functions keep no state: callers pass in the count of
 * content pages or the last number.
 */
#include "book/PageNavigation.h"

#include "book/BookDocument.h"

namespace
{

// The back cover is tested first, as its number would otherwise read as one more content page.
// With nLast 13, 13 is the back cover, 2 the contents and 7 content page 4, counted from 0. v must
// lie in 0..nLast.
PagePosition PositionOfNumber(int v, int nLast)
{
    if (v == nLast)
        return {SectionId::Bottom, 0};
    if (v < SectionId::Content)
        return {v, 0};
    return {SectionId::Content, v - SectionId::Content};
}

// Lets the functions below set the target and report success in one statement; where they return
// false, target is left untouched.
bool SetTarget(PagePosition& target, int nSection, int nPage)
{
    target = {nSection, nPage};
    return true;
}

} // namespace

// Three pages precede the content, so 10 content pages take 3 to 12 and the back cover 13.
int LastPageNumber(int nContentPages)
{
    return nContentPages + 3;
}

// The inverse of PositionOfNumber. nPage counts only in the content section; the cover and unknown
// sections give 0.
int PageNumberOf(int nSection, int nPage, int nContentPages)
{
    switch (nSection)
    {
    case SectionId::Preface:
    case SectionId::Catlog:
        return nSection;
    case SectionId::Content:
        return nPage + 3;
    case SectionId::Bottom:
        return LastPageNumber(nContentPages);
    default:
        return 0;
    }
}

PageButtonFields PageButtonFor(int v, int nLast)
{
    static const wchar_t* const kNames[] = {L"封面", L"序言", L"目录", L"正文", L"封底"};
    PageButtonFields fields;
    fields.pos = PositionOfNumber(v, nLast);
    fields.strLabel = kNames[fields.pos.nSection];
    // Shown counting from 1: number 7 with nLast 13 reads "5/10".
    if (fields.pos.nSection == SectionId::Content)
        fields.strSubLabel.Format(L"%d/%d", v - 2, nLast - 3);
    else
        fields.strSubLabel = L"1/1";
    return fields;
}

// Groups start at multiples of ten and nEnd is inclusive: current 14 gives 10 to 19 with nLast 25,
// but 10 to 13 with nLast 13.
PageButtonGroup PageButtonsAround(int nCurrent, int nLast)
{
    PageButtonGroup group;
    group.nFirst = nCurrent / 10 * 10;
    group.nEnd = group.nFirst + 9 < nLast ? group.nFirst + 9 : nLast;
    return group;
}

// Section decides first, then page; turning to the same page counts as forward.
bool IsForwardTurn(const PagePosition& from, const PagePosition& to)
{
    return from.nSection < to.nSection || (from.nSection == to.nSection && from.nPage <= to.nPage);
}

bool PreviousPageTarget(const PagePosition& shown, int nContentPages, PagePosition& target)
{
    switch (shown.nSection)
    {
    case SectionId::Preface:
        return SetTarget(target, SectionId::Cover, 0);
    case SectionId::Catlog:
        return SetTarget(target, SectionId::Preface, 0);
    case SectionId::Content:
        if (shown.nPage >= 1)
            return SetTarget(target, SectionId::Content, shown.nPage - 1);
        return SetTarget(target, SectionId::Catlog, 0);
    case SectionId::Bottom:
        // Content pages count from 0, so 10 of them make 9 the last.
        return SetTarget(target, SectionId::Content, nContentPages - 1);
    default:
        return false;
    }
}

bool NextPageTarget(const PagePosition& shown, int nContentPages, PagePosition& target)
{
    switch (shown.nSection)
    {
    case SectionId::Cover:
        return SetTarget(target, SectionId::Preface, 0);
    case SectionId::Preface:
        return SetTarget(target, SectionId::Catlog, 0);
    case SectionId::Catlog:
        return SetTarget(target, SectionId::Content, 0);
    case SectionId::Content:
        if (shown.nPage < nContentPages - 1)
            return SetTarget(target, SectionId::Content, shown.nPage + 1);
        return SetTarget(target, SectionId::Bottom, 0);
    default:
        return false;
    }
}

// Moves back ten numbers from the group's first button, so 20 leads to 10; the first group has
// nothing before it.
bool PreviousTenTarget(const PagePosition& firstButton, int nContentPages, PagePosition& target)
{
    const int v = PageNumberOf(firstButton.nSection, firstButton.nPage, nContentPages);
    if (v < 10)
        return false;
    target = PositionOfNumber(v - 10, LastPageNumber(nContentPages));
    return true;
}

bool NextTenTarget(const PagePosition& lastShownButton, int nContentPages, PagePosition& target)
{
    if (lastShownButton.nSection != SectionId::Content)
        return false;
    // A group may end exactly on the last content page: with 17 pages, button 19 is page 16 and
    // the back cover, 20, opens the next group.
    if (lastShownButton.nPage == nContentPages - 1)
        return SetTarget(target, SectionId::Bottom, 0);
    return SetTarget(target, SectionId::Content, lastShownButton.nPage + 1);
}
