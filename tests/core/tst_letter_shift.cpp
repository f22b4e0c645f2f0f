/*
 * Tests ShiftLetter, which rotates one byte through A to Z by a key letter, along with KeyShift
 * and DirectionFromIndex. The expectations fix the rule: the shift is the key's distance from "A";
 * encryption adds it and takes 26 off a result past "Z", and decryption subtracts it and adds 26
 * to a result before "A". A table pins the alphabet's edges, a loop over every letter and key
 * checks the round trip, and the byte cases show out-of-range input wrapping at 256.
 */
#include <gtest/gtest.h>

#include <string>

#include "caesar/letter_shift.h"

namespace {

// One table row: the shift comes from Key's distance from "A", and Expected is the letter the
// shift must give.
struct TShiftCase {
  const char* Name;
  char Letter;
  char Key;
  TCipherDirection Direction;
  char Expected;
};
// Lets gtest print a failing case by its name rather than its raw bytes.
void PrintTo(const TShiftCase& c, std::ostream* os) { *os << c.Name; }

class LetterShift : public testing::TestWithParam<TShiftCase> {};

TEST_P(LetterShift, GivesTheShiftedLetter) {
  const TShiftCase& c = GetParam();
  EXPECT_EQ(char(ShiftLetter(std::uint8_t(c.Letter), std::uint8_t(c.Key), c.Direction)), c.Expected);
}

// Each instance is named after Name, so names must be unique and use only letters, digits and
// underscores. Y by Z: 89 + 25 = 114 is past "Z" (90), giving 114 - 26 = 88, "X". M by N reaches
// 90 exactly and does not wrap.
INSTANTIATE_TEST_SUITE_P(Cases, LetterShift,
                         testing::Values(TShiftCase{"start_A_encrypted_by_C", 'A', 'C', cdEncrypt, 'C'},
                                         TShiftCase{"shift_0_encrypt", 'Q', 'A', cdEncrypt, 'Q'},
                                         TShiftCase{"shift_0_decrypt", 'Q', 'A', cdDecrypt, 'Q'},
                                         TShiftCase{"Z_by_1_wraps_to_A", 'Z', 'B', cdEncrypt, 'A'},
                                         TShiftCase{"Y_by_25_gives_X", 'Y', 'Z', cdEncrypt, 'X'},
                                         TShiftCase{"A_back_by_1_wraps_to_Z", 'A', 'B', cdDecrypt, 'Z'},
                                         TShiftCase{"C_back_by_2_gives_A", 'C', 'C', cdDecrypt, 'A'},
                                         TShiftCase{"Z_back_by_25_gives_A", 'Z', 'Z', cdDecrypt, 'A'},
                                         TShiftCase{"M_by_13_gives_Z_no_wrap", 'M', 'N', cdEncrypt, 'Z'},
                                         TShiftCase{"N_by_13_wraps_to_A", 'N', 'N', cdEncrypt, 'A'}),
                         [](const testing::TestParamInfo<TShiftCase>& info) { return std::string(info.param.Name); });

TEST(LetterShiftRoundTrip, EncryptAndDecryptUndoEachOther) {
  // All 676 pairs; ASSERT stops at the first failure, and the streamed letters name it.
  for (int letter = 'A'; letter <= 'Z'; ++letter) {
    for (int key = 'A'; key <= 'Z'; ++key) {
      const std::uint8_t secret = ShiftLetter(std::uint8_t(letter), std::uint8_t(key), cdEncrypt);
      ASSERT_GE(secret, 'A') << char(letter) << " by " << char(key);
      ASSERT_LE(secret, 'Z') << char(letter) << " by " << char(key);
      ASSERT_EQ(int(ShiftLetter(secret, std::uint8_t(key), cdDecrypt)), letter) << char(letter) << " by " << char(key);
    }
  }
}

// Outside the alphabet the arithmetic still follows the byte rules: sums
// wrap at 256 and comparisons are unsigned.
TEST(LetterShiftBytes, OutsideTheAlphabetWrapsAsBytes) {
  EXPECT_EQ(int(ShiftLetter(250, 'Z', cdEncrypt)), (250 + 25) % 256);  // 19: not past "Z", no correction
  EXPECT_EQ(int(ShiftLetter('A', 0, cdEncrypt)), 0);                   // shift 191: 65 + 191 wraps to 0
  EXPECT_EQ(int(ShiftLetter('A', 'a', cdEncrypt)), 97 - 26);           // shift 32 gives 97, past "Z"
  EXPECT_EQ(int(ShiftLetter(10, 'B', cdDecrypt)), 9 + 26);             // before "A": on by 26
}

TEST(KeyShift, IsTheDistanceFromA) {
  EXPECT_EQ(KeyShift('A'), 0);
  EXPECT_EQ(KeyShift('C'), 2);
  EXPECT_EQ(KeyShift('Z'), 25);
}

TEST(DirectionFromIndex, AnyIndexButZeroDecrypts) {
  // Only 0 encrypts; negative and large indexes decrypt alike.
  EXPECT_EQ(DirectionFromIndex(0), cdEncrypt);
  EXPECT_EQ(DirectionFromIndex(1), cdDecrypt);
  EXPECT_EQ(DirectionFromIndex(-1), cdDecrypt);
  EXPECT_EQ(DirectionFromIndex(7), cdDecrypt);
}

}  // namespace
