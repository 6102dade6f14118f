#include "tests/e2e/OwnedWindowChecks.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/e2e/ScreenImage.h"

namespace {

// The widest strip of `window` beside `box` that the box leaves uncovered (screen coordinates).
RECT StripBeside(HWND window, HWND box) {
  RECT w = {}, b = {};
  ::GetWindowRect(window, &w);
  ::GetWindowRect(box, &b);
  const RECT strips[] = {{w.left, w.top, w.right, std::min(w.bottom, b.top)},
                         {w.left, std::max(w.top, b.bottom), w.right, w.bottom},
                         {w.left, w.top, std::min(w.right, b.left), w.bottom},
                         {std::max(w.left, b.right), w.top, w.right, w.bottom}};
  const auto area = [](const RECT& rc) {
    return std::max(0L, rc.right - rc.left) * std::max(0L, rc.bottom - rc.top);
  };
  return *std::max_element(std::begin(strips), std::end(strips),
                           [&](const RECT& x, const RECT& y) { return area(x) < area(y); });
}

}  // namespace

COLORREF ShownColour(const RECT& rc) {
  const ScreenImage shown = ScreenImage::Of(rc);
  if (!shown.Width()) return CLR_INVALID;
  return shown.MostCommon(RECT{0, 0, shown.Width(), shown.Height()});
}

::testing::AssertionResult SeenInFront(const ProgramDriver& program, HWND owned, HWND box, ShownOverMain& seen) {
  seen = {StripBeside(owned, box), {}, CLR_INVALID, CLR_INVALID};
  RECT both = seen.strip;
  if (box && ::GetWindowRect(box, &seen.box)) ::UnionRect(&both, &seen.strip, &seen.box);
  // The window given the keys is raised on the display at once, and Wine's stacking follows only
  // when the display exposes it where another window covered it, which a window the display
  // already showed on top never is: the foreground window stands in front as well.
  const auto inFront = [](HWND window, HWND under) {
    return ::GetForegroundWindow() == window || ProgramDriver::IsAbove(window, under);
  };
  ScreenImage shot;
  auto result = program.Reference(both, shot, {owned, box ? box : owned}, [&] {
    return inFront(owned, program.Main()) && (!box || inFront(box, owned));
  });
  if (!result) return result << "\nnow:" << StackingNow(program.Main(), owned, seen);
  // The shot starts where the screen does when the rectangle starts left of it or above it.
  const auto colourOf = [&](RECT rc) {
    ::OffsetRect(&rc, -std::max(0L, both.left), -std::max(0L, both.top));
    return shot.MostCommon(rc);
  };
  seen.stripColour = colourOf(seen.strip);
  if (box) seen.boxColour = colourOf(seen.box);
  return result;
}

std::string StackingNow(HWND main, HWND owned, const ShownOverMain& inFront) {
  std::ostringstream out;
  for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (w != owned && !::IsWindowVisible(w)) continue;
    char name[64] = "", title[64] = "";
    ::GetClassNameA(w, name, 64);
    ::GetWindowTextA(w, title, 64);
    const bool topmost = (::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    out << "\n  " << (w == main ? "main " : w == owned ? "owned " : "") << w << " " << name << " '" << title << "'"
        << (topmost ? " topmost" : "") << (::IsWindowVisible(w) ? "" : " hidden") << " owner " << ::GetWindow(w, GW_OWNER);
  }
  const COLORREF shown = ShownColour(inFront.strip);
  out << "\n  the screen shows " << (shown == inFront.stripColour ? "the owned window" : "another window")
      << " beside its box (colour " << std::hex << shown << ", in front " << inFront.stripColour << ")";
  return out.str();
}

void ExpectAboveTheMainWindow(const ProgramDriver& program, HWND owned, HWND box, const ShownOverMain& inFront,
                              const std::string& before) {
  const auto stacking = [&] {
    return (before.empty() ? "" : "\nbefore the step:" + before) + "\nnow:" + StackingNow(program.Main(), owned, inFront);
  };
  EXPECT_TRUE(ProgramDriver::WaitUntil("the owned window above the main window", [&] {
    return ProgramDriver::IsAbove(owned, program.Main()) && (!box || ProgramDriver::IsAbove(box, owned));
  })) << stacking();
  EXPECT_TRUE(ProgramDriver::WaitUntil("the screen to show the owned window and its box", [&] {
    return ShownColour(inFront.strip) == inFront.stripColour && (!box || ShownColour(inFront.box) == inFront.boxColour);
  })) << stacking();
}
