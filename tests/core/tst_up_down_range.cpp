#include <gtest/gtest.h>

#include <string>

#include "vcl/headless_backend.h"
#include "vcl/up_down.h"

using namespace vcl;

namespace {

struct TRangeCase {
  const char* Name;
  int Position;  // set first, within the default range 0 to 100
  int Min, Max;  // then set in this order, as the reader does
  int Expected;
};

void PrintTo(const TRangeCase& c, std::ostream* os) { *os << c.Name; }

class UpDownRange : public testing::TestWithParam<TRangeCase> {};

TEST_P(UpDownRange, SettingAnEndKeepsThePositionInside) {
  const TRangeCase& c = GetParam();
  TUpDown upDown(nullptr);
  upDown.SetPosition(c.Position);
  ASSERT_EQ(upDown.Position(), c.Position);
  upDown.SetMin(c.Min);
  upDown.SetMax(c.Max);
  EXPECT_EQ(upDown.Position(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpDownRange,
    testing::Values(TRangeCase{"inside_stays", 70, 65, 90, 70}, TRangeCase{"below_rises_to_min", 10, 65, 90, 65},
                    TRangeCase{"above_falls_to_max", 95, 65, 90, 90},
                    TRangeCase{"range_above_the_default", 100, 200, 300, 200},
                    TRangeCase{"range_below_zero", 0, -300, -200, -200}, TRangeCase{"one_value", 50, 7, 7, 7},
                    TRangeCase{"min_above_max", 10, 90, 65, 90}, TRangeCase{"widest", 100, -32768, 32767, 100}),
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
