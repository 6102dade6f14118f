/*
 * Checks the arithmetic behind a book's page bar with tables of cases, without opening a book or a
 * window. A position (section and zero-based page) becomes a running number, the number falls into
 * a group of up to ten buttons, and a button number turns back into labels and a position. The
 * tests for one-page moves, ten-page moves and turn direction build on the same numbering. N is
 * the count of content pages: 0, 1 and 2 are the front pages, content page i is 3 + i, and the
 * back cover is N + 3.
 */
#include "book/PageNavigation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "book/BookDocument.h"

// Lets failure messages print a position readably, for example "(section 7, page 0)".
std::ostream& operator<<(std::ostream& os, const PagePosition& pos)
{
    return os << "(section " << pos.nSection << ", page " << pos.nPage << ")";
}

namespace
{

// Plain int copies, so the tables can mix real sections with numbers such as 7, 9 and -1 that
// stand for no section.
constexpr int kCover = SectionId::Cover;
constexpr int kPreface = SectionId::Preface;
constexpr int kCatalog = SectionId::Catlog;
constexpr int kContent = SectionId::Content;
constexpr int kBack = SectionId::Bottom;

// Gives EXPECT_EQ a std::wstring, so comparing it with a wide literal compares characters and not
// pointers.
std::wstring Text(const CString& s)
{
    return static_cast<LPCWSTR>(s);
}

// The page of the last button shown for the group holding the current page, as the bar finds it.
PagePosition LastShownButton(const PagePosition& shown, int n)
{
    const int last = LastPageNumber(n);
    const PageButtonGroup group = PageButtonsAround(PageNumberOf(shown.nSection, shown.nPage, n), last);
    return PageButtonFor(group.nEnd, last).pos;
}

// The counterpart for the start of the group. With N = 30, content page 20 has number 23, its
// group starts at 20, and button 20 is content page 17.
PagePosition FirstButton(const PagePosition& shown, int n)
{
    const int last = LastPageNumber(n);
    const PageButtonGroup group = PageButtonsAround(PageNumberOf(shown.nSection, shown.nPage, n), last);
    return PageButtonFor(group.nFirst, last).pos;
}

// With N = 0 the back cover follows the catalog directly and takes number 3. Sections that don't
// exist give 0, the same number as the cover.
TEST(PageNavigationTest, NumbersEveryPageOfTheBook)
{
    struct Case
    {
        PagePosition pos;
        int n;
        int number;
    } cases[] = {
        {{kCover, 0}, 5, 0},   {{kPreface, 0}, 5, 1}, {{kCatalog, 0}, 5, 2},
        {{kContent, 0}, 5, 3}, {{kContent, 4}, 5, 7}, {{kBack, 0}, 5, 8},
        {{kBack, 0}, 0, 3},    {{7, 0}, 5, 0},        {{-1, 2}, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.number, PageNumberOf(c.pos.nSection, c.pos.nPage, c.n)) << c.pos << " N " << c.n;
}

TEST(PageNavigationTest, ABookOfUpToSixContentPagesShowsAllItsButtonsInOneGroup)
{
    for (int n = 0; n <= 6; ++n)
    {
        const PageButtonGroup group = PageButtonsAround(0, LastPageNumber(n));
        EXPECT_EQ(0, group.nFirst);
        // Three front pages, N content pages and the back cover make N + 4 buttons; both ends of a
        // group are inclusive.
        EXPECT_EQ(n + 4, group.nEnd - group.nFirst + 1) << "N " << n;
    }
    // With N = 7 the back cover is number 10, so the first group ends at 9 and no longer reaches
    // it.
    const PageButtonGroup seven = PageButtonsAround(0, LastPageNumber(7));
    EXPECT_EQ(9, seven.nEnd);
}

// A group starts at the current number rounded down to a multiple of ten and ends nine later or at
// the last number, whichever is smaller. So 25 of 33 gives 20 to 29, while 20 of 20 gives a group
// of one.
TEST(PageNavigationTest, GroupsOfTenAreCutAtTheBackCover)
{
    struct Case
    {
        int current;
        int last;
        int first;
        int end;
    } cases[] = {
        {0, 3, 0, 3}, {9, 20, 0, 9}, {10, 10, 10, 10}, {20, 20, 20, 20}, {15, 20, 10, 19}, {25, 33, 20, 29},
    };
    for (const Case& c : cases)
    {
        const PageButtonGroup group = PageButtonsAround(c.current, c.last);
        EXPECT_EQ(c.first, group.nFirst) << c.current << " of " << c.last;
        EXPECT_EQ(c.end, group.nEnd) << c.current << " of " << c.last;
    }
}

// N is recovered from the last number: with 15 it is 12, so button 5 is content page 2, shown
// one-based as "3/12". The last number is the back cover even when it is 3, which would otherwise
// be the first content page.
TEST(PageNavigationTest, ButtonsReadTheSectionOverTheContentPageAndN)
{
    struct Case
    {
        int v;
        int last;
        const wchar_t* label;
        const wchar_t* subLabel;
        PagePosition pos;
    } cases[] = {
        {0, 15, L"封面", L"1/1", {kCover, 0}},      {1, 15, L"序言", L"1/1", {kPreface, 0}},
        {2, 15, L"目录", L"1/1", {kCatalog, 0}},    {5, 15, L"正文", L"3/12", {kContent, 2}},
        {3, 15, L"正文", L"1/12", {kContent, 0}},   {15, 15, L"封底", L"1/1", {kBack, 0}},
        {10, 20, L"正文", L"8/17", {kContent, 7}},  {3, 3, L"封底", L"1/1", {kBack, 0}},
    };
    for (const Case& c : cases)
    {
        const PageButtonFields fields = PageButtonFor(c.v, c.last);
        EXPECT_EQ(c.label, Text(fields.strLabel)) << c.v << " of " << c.last;
        EXPECT_EQ(c.subLabel, Text(fields.strSubLabel)) << c.v << " of " << c.last;
        EXPECT_EQ(c.pos, fields.pos) << c.v << " of " << c.last;
    }
}

TEST(PageNavigationTest, OnePageMovesStopAtTheEndsOfTheBook)
{
    struct Case
    {
        PagePosition shown;
        int n;
        bool previous;
        // A {} target goes with a false flag and is not compared.
        PagePosition previousTarget;
        bool next;
        PagePosition nextTarget;
    } cases[] = {
        {{kCover, 0}, 5, false, {}, true, {kPreface, 0}},
        {{kPreface, 0}, 5, true, {kCover, 0}, true, {kCatalog, 0}},
        {{kCatalog, 0}, 5, true, {kPreface, 0}, true, {kContent, 0}},
        {{kContent, 0}, 5, true, {kCatalog, 0}, true, {kContent, 1}},
        {{kContent, 2}, 5, true, {kContent, 1}, true, {kContent, 3}},
        {{kContent, 4}, 5, true, {kContent, 3}, true, {kBack, 0}},
        {{kBack, 0}, 5, true, {kContent, 4}, false, {}},
        // Without content pages the moves name content pages that showing a page refuses.
        {{kBack, 0}, 0, true, {kContent, -1}, false, {}},
        {{kCatalog, 0}, 0, true, {kPreface, 0}, true, {kContent, 0}},
        {{9, 0}, 5, false, {}, false, {}},
    };
    for (const Case& c : cases)
    {
        // No row expects (-5, -5), so a move that reports success without writing its target fails
        // the comparison.
        PagePosition target{-5, -5};
        EXPECT_EQ(c.previous, PreviousPageTarget(c.shown, c.n, target)) << c.shown;
        if (c.previous)
        {
            EXPECT_EQ(c.previousTarget, target) << c.shown;
        }
        // Reset so that the backward result can't pass for the forward one.
        target = {-5, -5};
        EXPECT_EQ(c.next, NextPageTarget(c.shown, c.n, target)) << c.shown;
        if (c.next)
        {
            EXPECT_EQ(c.nextTarget, target) << c.shown;
        }
    }
}

// The moves start from the ends of the shown group, not from the page itself. Back goes ten before
// the first button, forward goes one past the last. For content page 20 of 30 (number 23, group 20
// to 29) that gives numbers 10 and 30, which are content pages 7 and 27.
TEST(PageNavigationTest, TenPageMovesGoToTheNeighbouringGroup)
{
    struct Case
    {
        PagePosition shown;
        int n;
        bool previous;
        PagePosition previousTarget;
        bool next;
        PagePosition nextTarget;
    } cases[] = {
        // N = 7: the back cover is number 10, alone in the second group.
        {{kBack, 0}, 7, true, {kCover, 0}, false, {}},
        {{kContent, 6}, 7, false, {}, true, {kBack, 0}},
        // N = 17: from the back cover (20) ten back is content page 7 (10).
        {{kBack, 0}, 17, true, {kContent, 7}, false, {}},
        {{kContent, 10}, 17, true, {kCover, 0}, true, {kBack, 0}},
        {{kContent, 7}, 17, true, {kCover, 0}, true, {kBack, 0}},
        // Content page 6 is number 9, the last button of the first group.
        {{kContent, 6}, 8, false, {}, true, {kContent, 7}},
        {{kContent, 6}, 30, false, {}, true, {kContent, 7}},
        {{kCover, 0}, 30, false, {}, true, {kContent, 7}},
        {{kContent, 20}, 30, true, {kContent, 7}, true, {kContent, 27}},
        // The back cover among the buttons: nothing forward.
        {{kContent, 2}, 5, false, {}, false, {}},
        {{kCover, 0}, 0, false, {}, false, {}},
    };
    for (const Case& c : cases)
    {
        PagePosition target{-5, -5};
        EXPECT_EQ(c.previous, PreviousTenTarget(FirstButton(c.shown, c.n), c.n, target)) << c.shown << " N " << c.n;
        if (c.previous)
        {
            EXPECT_EQ(c.previousTarget, target) << c.shown << " N " << c.n;
        }
        target = {-5, -5};
        EXPECT_EQ(c.next, NextTenTarget(LastShownButton(c.shown, c.n), c.n, target)) << c.shown << " N " << c.n;
        if (c.next)
        {
            EXPECT_EQ(c.nextTarget, target) << c.shown << " N " << c.n;
        }
    }
}

// Book order decides, and the section outweighs the page index: content page 9 to catalog page 0
// runs backward, and so does back cover to content page 0, although both indexes are 0.
TEST(PageNavigationTest, TurnsRunForwardTowardsTheBackCover)
{
    struct Case
    {
        PagePosition from;
        PagePosition to;
        bool forward;
    } cases[] = {
        {{kContent, 3}, {kContent, 4}, true}, {{kContent, 4}, {kContent, 3}, false},
        {{kCover, 0}, {kPreface, 0}, true},   {{kBack, 0}, {kContent, 0}, false},
        {{kContent, 9}, {kCatalog, 0}, false}, {{kCatalog, 0}, {kContent, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.forward, IsForwardTurn(c.from, c.to)) << c.from << " -> " << c.to;
}

} // namespace
