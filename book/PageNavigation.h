// How the navigation of both programs moves through a book. The whole book is one sequence of
// page numbers: cover 0, preface 1, catalog 2, content page p at 3 + p, back cover at N + 3 (N
// content pages). Cover, preface, catalog and back cover take part with their page 0 only. The
// page-number buttons show the group of ten numbers holding the shown page. Everything here is a
// function of positions and N, so the tab strip, the navigation bar and the reader's hot keys
// agree on every move.
#pragma once
#include "platform/framework/Framework.h"

// A page of the book: its section (SectionId) and its index in that section.
struct PagePosition
{
    int nSection = 0;
    int nPage = 0;
};

inline bool operator==(const PagePosition& a, const PagePosition& b)
{
    return a.nSection == b.nSection && a.nPage == b.nPage;
}

// The back cover's number: N + 3.
int LastPageNumber(int nContentPages);

// The number of a page; any section outside the five counts as the cover (0).
int PageNumberOf(int nSection, int nPage, int nContentPages);

// What one page-number button shows and which page it stands for.
struct PageButtonFields
{
    CString strLabel;     // section name
    CString strSubLabel;  // "1/1", or "<content page from 1>/<N>"
    PagePosition pos;
};

// The fields of the button for number v (0 <= v <= last).
PageButtonFields PageButtonFor(int v, int nLast);

// The numbers the ten buttons stand for: nFirst is the first of the ten-group holding the current
// number, nEnd the group's last shown number (nFirst + 9, cut at last). Button k stands for
// nFirst + k and is shown while nFirst + k <= nEnd.
struct PageButtonGroup
{
    int nFirst = 0;
    int nEnd = 0;
};

PageButtonGroup PageButtonsAround(int nCurrent, int nLast);

// Whether a turn from one page to another runs forward (towards the back cover). The same
// position makes no turn at all; callers test that first.
bool IsForwardTurn(const PagePosition& from, const PagePosition& to);

// One page back or forward from the shown page. FALSE when there is nowhere to go (the ends of the
// book); the target may still name a page that does not exist (content page 0 or N - 1 of a book
// without content pages), which showing a page refuses.
bool PreviousPageTarget(const PagePosition& shown, int nContentPages, PagePosition& target);
bool NextPageTarget(const PagePosition& shown, int nContentPages, PagePosition& target);

// Ten back, from the page of the first button: nothing in the first group (that button is the
// cover), else the number ten lower (the cover or a content page).
bool PreviousTenTarget(const PagePosition& firstButton, int nContentPages, PagePosition& target);
// Ten forward, from the page of the last shown button: nothing when that button is not a content
// page (the back cover is in the group), else the first number of the next group.
bool NextTenTarget(const PagePosition& lastShownButton, int nContentPages, PagePosition& target);
