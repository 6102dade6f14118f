// What a running reader shows, read from its windows and from the screen: the page it shows, the
// page buttons of its navigation bar and the tracks of its background-music dialog.
#pragma once
#include <windows.h>

#include "tests/e2e/ReaderDriver.h"
#include "tests/e2e/ScreenImage.h"

// Brings the reader in front and waits until at least a tenth of its page canvas shows the
// colour (a section's background); false when it did not within the timeout.
bool ShowsPageColour(const ReaderDriver& reader, COLORREF colour, DWORD timeoutMs = kHangMs);

// What the page canvas shows once painted, with the reader in front (ProgramDriver::Reference);
// the failure says what was not seen.
::testing::AssertionResult ShotOfPageArea(const ReaderDriver& reader, ScreenImage& page);

// Visible page buttons of the navigation bar: one per page of the book, up to the bar's room.
int VisiblePageButtons(const ReaderDriver& reader);
// Whether page button k (0: the first shown) is pressed.
bool PageButtonPressed(const ReaderDriver& reader, int k);

// Presses the toolbar's music button and waits for the background-music dialog; null when it did
// not show.
HWND OpenPlaylist(const ReaderDriver& reader);
// Lines of the playlist below its column header in which something is drawn, read with the dialog
// in front once the list is painted: 0 for an empty list, -1 when it was not seen painted.
int PlaylistInkedLines(const ReaderDriver& reader, HWND playlist);
