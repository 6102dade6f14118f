// A screen reference read only from a state the test has seen: the window painted, in its place,
// and the display caught up with the paint.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <ostream>
#include <string>

#include "tests/e2e/SteadyReading.h"

namespace {

constexpr COLORREF kDrawn = RGB(255, 255, 255), kUnder = RGB(207, 224, 246);

// A window that paints from the `paintedAt`th look at its state on, whose paint the display shows
// `lag` looks later, and which another window covers during the look `coveredAt` (0: never) and
// the reading before it. Until the display shows the window, it shows what lies under it.
struct Scene {
  const char* name;
  int paintedAt, lag, coveredAt;
};

void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

class SteadyReadingOf : public ::testing::TestWithParam<Scene> {
 protected:
  bool Seen() {
    ++looks_;
    return looks_ >= GetParam().paintedAt && looks_ != GetParam().coveredAt;
  }
  COLORREF Read() const {
    const bool shown = looks_ >= GetParam().paintedAt + GetParam().lag;
    return shown && looks_ + 1 != GetParam().coveredAt ? kDrawn : kUnder;
  }

 private:
  int looks_ = 0;
};

TEST_P(SteadyReadingOf, TakesWhatTheWindowDrew) {
  COLORREF reading = CLR_INVALID;
  ASSERT_TRUE(SteadyReading(
      "the window's colour", [&] { return Seen(); }, [&] { return Read(); },
      [](COLORREF a, COLORREF b) { return a == b; }, reading));
  EXPECT_EQ(kDrawn, reading);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SteadyReadingOf,
                         ::testing::Values(Scene{"painted after the first look", 3, 0, 0},
                                           Scene{"shown on the display after the paint", 1, 1, 0},
                                           Scene{"shown two looks after the paint", 2, 2, 0},
                                           Scene{"covered while read", 1, 0, 2}),
                         [](const ::testing::TestParamInfo<Scene>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
