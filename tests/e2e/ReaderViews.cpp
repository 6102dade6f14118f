/*
 * Raises a window of the running reader, takes a shot of one of its parts and judges by pixel
 * counts what has been painted there. The colour and playlist checks poll through TakeInFront,
 * which takes a new shot on each try, so a window that paints late is still seen. The page button
 * checks read window state instead and take no shot, so they answer at once for the moment of the
 * call.
 */
#include "tests/e2e/ReaderViews.h"

#include "tests/e2e/EditingSteps.h"
#include "tests/e2e/ScreenImage.h"

namespace {

constexpr int kTrackList = 1030;
constexpr int kPageButtons = 10;
constexpr int kListHeaderBottom = 21;  // the column header with the frame above it

// The window's rectangle on the screen as the display shows it, with the window in front.
bool TakeInFront(const ReaderDriver& reader, HWND front, HWND part, ScreenImage& pixels) {
  RECT rc;
  if (!reader.BringToFront(nullptr, front) || !::GetWindowRect(part, &rc)) return false;
  pixels = ScreenImage::Of(rc);
  // A shot that failed has width 0, which counts as not yet seen, so the caller's wait tries
  // again.
  return pixels.Width() > 0;
}

}  // namespace

bool ShowsPageColour(const ReaderDriver& reader, COLORREF colour, DWORD timeoutMs) {
  HWND canvas = FindCanvas(reader.Main());
  ScreenImage pixels;
  return canvas && ProgramDriver::WaitUntil(
                       "the page colour on the reader's canvas",
                       [&] {
                         if (!TakeInFront(reader, reader.Main(), canvas, pixels)) return false;
                         const RECT all = {0, 0, pixels.Width(), pixels.Height()};
                         // Whole numbers keep the tenth exact: a canvas of 800 by 600 has 480000
                         // pixels and needs 48000 of exactly this colour.
                         return pixels.CountNear(all, colour, 0) * 10 >= pixels.Width() * pixels.Height();
                       },
                       timeoutMs);
}

::testing::AssertionResult ShotOfPageArea(const ReaderDriver& reader, ScreenImage& page) {
  const ::testing::AssertionResult front = reader.BringToFront();
  if (!front) return front;
  RECT area = {};
  if (!::GetWindowRect(reader.PageArea(), &area)) return ::testing::AssertionFailure() << "no page area";
  return reader.Reference(area, page, {nullptr}, [&] { return bool(reader.KeysGoTo()); });
}

int VisiblePageButtons(const ReaderDriver& reader) {
  int visible = 0;
  for (int k = 0; k < kPageButtons; ++k) {
    // The buttons have consecutive control ids, so k from 0 to 9 reaches each of them.
    HWND button = reader.Child(ReaderDriver::kFirstPageButton + k);
    if (button && ::IsWindowVisible(button)) ++visible;
  }
  return visible;
}

bool PageButtonPressed(const ReaderDriver& reader, int k) {
  HWND button = reader.Child(ReaderDriver::kFirstPageButton + k);
  // A missing button reads as not pressed.
  return button && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

HWND OpenPlaylist(const ReaderDriver& reader) {
  return reader.OpenDialog(ReaderDriver::kMusicButton, L"背景音乐");
}

int PlaylistInkedLines(const ReaderDriver& reader, HWND playlist) {
  HWND list = reader.Child(kTrackList, playlist);
  ScreenImage pixels;
  // The list has been painted once its column header shows its title.
  const bool painted = list && ProgramDriver::WaitUntil(
                                   "the playlist's header painted",
                                   [&] {
                                     if (!TakeInFront(reader, playlist, list, pixels)) return false;
                                     const RECT header = {2, 2, pixels.Width() - 2, kListHeaderBottom};
                                     // The header's corner pixel stands for its background, so a
                                     // single pixel of another colour means the title is drawn.
                                     // The height bound keeps the background sample taken below, 3
                                     // rows above the bottom, under the header.
                                     return pixels.Height() > kListHeaderBottom + 4 &&
                                            pixels.CountNear(header, pixels.At(header.left, header.top), 0) <
                                                (header.right - header.left) * (header.bottom - header.top);
                                   });
  if (!painted) return -1;
  // Inside the frame, below the header.
  const COLORREF background = pixels.At(pixels.Width() / 2, pixels.Height() - 3);
  int inked = 0;
  // Counts rows of pixels, not tracks: a title 12 pixels high can add up to 12.
  for (int y = kListHeaderBottom + 1; y < pixels.Height() - 2; ++y) {
    const RECT line = {2, y, pixels.Width() - 2, y + 1};
    if (pixels.CountNear(line, background, 0) < line.right - line.left) ++inked;
  }
  return inked;
}
