#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/headless_backend.h"
#include "vcl/up_down.h"

using namespace vcl;

namespace {

// One end of the range set to a value.
struct TEnd {
  bool Max;
  int Value;
};
constexpr bool kMin = false, kMax = true;

struct TRangeCase {
  const char* Name;
  int Position;            // set first, within the default range 0 to 100
  std::vector<TEnd> Sets;  // then these, in this order (the reader sets Min, then Max)
  int Expected;
};

void PrintTo(const TRangeCase& c, std::ostream* os) { *os << c.Name; }

class UpDownRange : public testing::TestWithParam<TRangeCase> {};

TEST_P(UpDownRange, SettingAnEndKeepsThePositionInside) {
  const TRangeCase& c = GetParam();
  TUpDown upDown(nullptr);
  upDown.SetPosition(c.Position);
  ASSERT_EQ(upDown.Position(), c.Position);
  for (const TEnd& end : c.Sets) {
    if (end.Max)
      upDown.SetMax(end.Value);
    else
      upDown.SetMin(end.Value);
  }
  EXPECT_EQ(upDown.Position(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpDownRange,
    testing::Values(TRangeCase{"inside_stays", 70, {{kMin, 65}, {kMax, 90}}, 70},
                    TRangeCase{"below_rises_to_min", 10, {{kMin, 65}, {kMax, 90}}, 65},
                    TRangeCase{"above_falls_to_max", 95, {{kMin, 65}, {kMax, 90}}, 90},
                    TRangeCase{"range_above_the_default", 100, {{kMin, 200}, {kMax, 300}}, 200},
                    TRangeCase{"range_below_zero", 0, {{kMin, -300}, {kMax, -200}}, -200},
                    TRangeCase{"one_value", 50, {{kMin, 7}, {kMax, 7}}, 7},
                    TRangeCase{"min_above_max", 10, {{kMin, 90}, {kMax, 65}}, 90},
                    TRangeCase{"widest", 100, {{kMin, -32768}, {kMax, 32767}}, 100},
                    TRangeCase{"min_alone_raised_past_it", 50, {{kMin, 60}}, 60},
                    // Max below Min: the range is Max to Min, and the position in it stays.
                    TRangeCase{"max_then_below_min", 50, {{kMin, 60}, {kMax, 55}}, 60},
                    // Min lowered under such a Max: the range is Min to Max, below the position.
                    TRangeCase{"min_then_lowered_below_max", 50, {{kMin, 60}, {kMax, 55}, {kMin, 0}}, 55}),
    [](const testing::TestParamInfo<TRangeCase>& info) { return std::string(info.param.Name); });

// A position pushed into a new range steps from there: the arrows are never
// stuck outside it.
TEST(UpDownRangeArrows, StepInsideTheNewRangeAndStopAtItsEnds) {
  TUpDown upDown(nullptr);
  int clicks = 0;
  upDown.OnClick = [&](TObject*, TUDBtnType) { ++clicks; };
  upDown.SetPosition(100);
  upDown.SetMin(200);
  upDown.SetMax(202);
  ASSERT_EQ(upDown.Position(), 200);
  EXPECT_FALSE(upDown.ArrowPressed(btPrev));
  EXPECT_TRUE(upDown.ArrowPressed(btNext));
  EXPECT_TRUE(upDown.ArrowPressed(btNext));
  EXPECT_EQ(upDown.Position(), 202);
  EXPECT_FALSE(upDown.ArrowPressed(btNext));
  EXPECT_EQ(upDown.Position(), 202);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
