// The bound of the waits of a test: one wait that runs out its bound ends the test's waiting.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/BoundedWait.h"

namespace {

// A condition that holds from its `n`th look on, counting the looks.
struct HoldsFrom {
  int n;
  int looks = 0;
  bool operator()() { return ++looks >= n; }
};

// After a wait ran out its bound, the test's next wait looks once, even where a few more looks
// would have seen its condition hold, and says why; a condition that holds at once still passes.
TEST(BoundedWait, AfterOneWaitRanOutItsBoundTheTestsLaterWaitsLookOnce) {
  const auto ranOut = BoundedWait("a condition that never holds", [] { return false; }, 100);
  ASSERT_FALSE(ranOut);
  EXPECT_NE(std::string::npos, std::string(ranOut.message()).find("waited 100 ms"));

  HoldsFrom soon{3};
  const auto later = BoundedWait("a condition that holds soon", std::ref(soon));
  EXPECT_FALSE(later) << "waited on after the test hung";
  EXPECT_EQ(1, soon.looks);
  EXPECT_NE(std::string::npos, std::string(later.message()).find("hung before, waiting for a condition that never holds"))
      << later.message();

  HoldsFrom now{1};
  EXPECT_TRUE(BoundedWait("a condition that holds", std::ref(now)));
}

// A wait that runs out its bound inside another wait's condition ends the other wait too.
TEST(BoundedWait, AWaitInsideAnotherThatRunsOutEndsBoth) {
  int looks = 0;
  const auto outer = BoundedWait("an outer condition", [&] {
    ++looks;
    return looks > 3 || BoundedWait("an inner condition that never holds", [] { return false; }, 100);
  });
  EXPECT_FALSE(outer) << "the outer wait went on after the inner one hung";
  EXPECT_EQ(1, looks);
}

// Runs after the tests above: their hangs were their own.
TEST(BoundedWait, ALaterTestWaitsItsWholeBoundAgain) {
  HoldsFrom soon{3};
  EXPECT_TRUE(BoundedWait("a condition that holds soon", std::ref(soon)));
  EXPECT_EQ(3, soon.looks);
}

// A look given no time (is a box shown now?) that finds nothing is no hang.
TEST(BoundedWait, ALookWithNoTimeIsNoHang) {
  EXPECT_FALSE(BoundedWait("a condition that never holds", [] { return false; }, 0));
  HoldsFrom soon{3};
  EXPECT_TRUE(BoundedWait("a condition that holds soon", std::ref(soon)));
}

}  // namespace
