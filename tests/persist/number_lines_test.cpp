/*
 * Pins down how numbers are written to and read from text, one per line. The writer's u and i give
 * the unsigned and the signed form of the low 16 bits. The reader takes one word per call into a
 * field of 16 or 8 bits, wraps values that are too large, and refuses words that are not entirely
 * a number. Its first error stays, so a caller can read on and look at the error at the end.
 */
#include "persist/number_lines.h"

#include <gtest/gtest.h>

namespace tumbits {
namespace {

// Both calls wrap by 65536: u(-5) gives 65536 - 5 = 65531, and i(65535) gives 65535 - 65536 = -1.
TEST(NumberWriter, UnsignedAndSignedLinesEndInCrLf) {
  NumberWriter out;
  out.u(0);
  out.u(65535);
  out.u(-5);  // the low 16 bits of a score of -5
  out.i(-5);
  out.i(32767);
  out.i(65535);  // a 16-bit field written with "%i" shows as signed
  EXPECT_EQ(out.text(), "0\r\n65535\r\n65531\r\n-5\r\n32767\r\n-1\r\n");
}

// The value is an int so that one type holds both 65535 and -32768. It is not compared when ok is
// false.
struct ReadCase {
  const char* text;
  bool ok;
  int value;  // as the signed or unsigned 16-bit scratch value
};

// GoogleTest finds this by the type of its argument, so it has to stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class UnsignedRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(UnsignedRead, ReadsWholeWordsOnly) {
  const ReadCase& c = GetParam();
  NumberReader in(c.text);
  uint16_t v = 0;
  EXPECT_EQ(in.u(v, "a value"), c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(v, c.value) << c.text;
  } else {
    EXPECT_FALSE(in.error().empty());
  }
}

// Too large a number is no error but wraps: 70000 - 65536 = 4464. Blanks and line ends before a
// word are skipped, yet "12abc" is refused whole and not read as 12.
INSTANTIATE_TEST_SUITE_P(Table, UnsignedRead,
                         ::testing::Values(ReadCase{"42", true, 42},
                                           ReadCase{"  \r\n\t42\r\n", true, 42},
                                           ReadCase{"65535", true, 65535},
                                           ReadCase{"65536", true, 0},  // the 16-bit scratch
                                           ReadCase{"70000", true, 4464}, ReadCase{"+7", true, 7},
                                           ReadCase{"-5", true, 65531}, ReadCase{"abc", false, 0},
                                           ReadCase{"12abc", false, 0}, ReadCase{"0x10", false, 0},
                                           ReadCase{"-", false, 0}, ReadCase{"", false, 0},
                                           ReadCase{" \r\n ", false, 0},
                                           ReadCase{"1.5", false, 0}));

class SignedRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SignedRead, AcceptsHexAndOctal) {
  const ReadCase& c = GetParam();
  NumberReader in(c.text);
  int16_t v = 0;
  EXPECT_EQ(in.i(v, "a value"), c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(v, c.value) << c.text;
  }
}

// The prefix picks the base: "0x1F" is 16 + 15 = 31 and "017" is 8 + 7 = 15. A prefix without
// digits, "0x", is refused and not taken as 0.
INSTANTIATE_TEST_SUITE_P(Table, SignedRead,
                         ::testing::Values(ReadCase{"-5", true, -5}, ReadCase{"65531", true, -5},
                                           ReadCase{"0x1F", true, 31}, ReadCase{"0X1f", true, 31},
                                           ReadCase{"-0x10", true, -16}, ReadCase{"017", true, 15},
                                           ReadCase{"0", true, 0}, ReadCase{"00", true, 0},
                                           ReadCase{"32768", true, -32768},
                                           ReadCase{"08", false, 0},  // not an octal digit
                                           ReadCase{"0x", false, 0}, ReadCase{"0xG", false, 0},
                                           ReadCase{"--1", false, 0}));

// 300 - 256 = 44, and -1 becomes 255. Lines that end in a bare line feed are read as well.
TEST(NumberReader, EightBitFieldsKeepTheLowByte) {
  NumberReader in("300\n255\n-1\n");
  uint8_t a = 0, b = 0, c = 0;
  ASSERT_TRUE(in.u8(a, "a"));
  ASSERT_TRUE(in.u8(b, "b"));
  ASSERT_TRUE(in.u8(c, "c"));
  EXPECT_EQ(a, 44);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(c, 255);
}

TEST(NumberReader, TheFirstFailureStopsEveryLaterReadAndNamesTheLine) {
  NumberReader in("1\r\n2\r\nthree\r\n4\r\n");
  uint16_t v = 0;
  EXPECT_TRUE(in.u(v, "first"));
  EXPECT_TRUE(in.u(v, "second"));
  EXPECT_FALSE(in.u(v, "the third value"));
  EXPECT_FALSE(in.u(v, "fourth"));
  EXPECT_EQ(in.error(), "line 3: \"three\" is not a whole number (the third value)");
}

TEST(NumberReader, HostileWordsAreShownShortAndPrintable) {
  std::string text = "\x01\x02";
  text += std::string(100, 'x');
  NumberReader in(text);
  uint16_t v = 0;
  EXPECT_FALSE(in.u(v, "the seed"));
  EXPECT_EQ(in.error().find("\"??xxxxxxxxxxxxxxxxxxxxxx...\""), 8u) << in.error();
}

TEST(NumberReader, EndOfTextSaysWhatWasMissing) {
  NumberReader in("5");
  uint16_t v = 0;
  EXPECT_TRUE(in.u(v, "the seed"));
  EXPECT_FALSE(in.u(v, "the 3D trail length"));
  EXPECT_EQ(in.error(), "the file ends before the 3D trail length");
}

}  // namespace
}  // namespace tumbits
