// Keeping the windows a window owns above it, and the box a window waits on in front of it, as
// the system keeps them. The platform these programs run on (Wine's X11 driver in a desktop
// window of its own, on a display without a window manager) raises the top-level window of each
// window given the keys to the top of the display, with no move in its own stacking and no
// message; the display then exposes that window where the windows it owns covered it, and on
// reading those exposures (once the thread's queue ran empty) the platform moves the window above
// them in its stacking too, again with no message. It restacks a window on the display only when
// a move makes that window the topmost of all, and a window's move first puts the windows it owns
// above it; so a window it already counts as topmost, or one that owns a shown window, is not
// raised on the display by a plain move.
#pragma once
#include <windows.h>

// The box or dialog that `hWnd` waits on while it is disabled under it: a shown popup over it, its
// most recently active one unless that is a window beside it (a modeless window of the
// framework), or the box that popup waits on in turn while it is disabled; NULL when it waits on
// none.
HWND AfxBoxWaitedOn(HWND hWnd);
// The box or dialog that `owner`, or a shown window it owns (directly or through others), waits
// on; NULL when none does.
HWND AfxBoxWaitedOnBeside(HWND owner);
// Brings `hWnd` to the front with the keys, as a click on it does: while it waits on a box, the
// box takes the keys instead, and comes in front of it with the dialogs between them, above the
// other windows it owns and whatever program was in front.
void AfxBringToFront(HWND hWnd);
// Puts the shown windows that `owner` owns, directly or through others, back above it on the
// display and in the stacking, the lowest first; windows that stay on top of all others are left
// alone, and so are windows of other threads (moving one would wait for its thread). The lists,
// menus, palettes and tips this thread shows are then put back on top of them. For the moment
// after `owner` became the topmost of all (and so went over them); nothing is raised while another
// program's window is in front, which came after that.
void AfxRaiseOwnedWindows(HWND owner);
// From now on, each time this thread gives the keys to a window, puts the shown windows that its
// top-level window owns back above it (AfxRaiseOwnedWindows): the platform raises that top-level
// window on the display then, and its stacking after it.
void AfxKeepOwnedWindowsAboveOnFocus();
