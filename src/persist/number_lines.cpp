/*
 * Turns 16-bit numbers into lines of text, and words of text back into 16-bit numbers. The writer
 * appends to one string. On the reading side each read takes one word through nextWord, strips a
 * sign and possibly a base prefix, and hands the remaining digits to parseDigits. The first
 * failure stays in error_, and nextWord tests it before moving on, so a caller may chain reads and
 * look at the error once.
 */
#include "persist/number_lines.h"

#include <cstdio>

namespace tumbits {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// 99 lies above both letters and bases in use, so one comparison in parseDigits refuses a
// non-digit as well as an '8' in an octal word.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Digits of one base, all of them, reduced modulo 2^16 as the 16-bit scratch
// value of the old reader would have held them. False when a character is
// not a digit of the base or there are none.
bool parseDigits(std::string_view s, unsigned base, uint32_t& value) {
  // A lone sign or a bare "0x" arrives here empty once its prefix is stripped.
  if (s.empty()) return false;
  uint32_t v = 0;
  for (char c : s) {
    const int d = digitValue(c);
    if (d >= static_cast<int>(base)) return false;
    // Reducing at each step gives the same result as reducing at the end and cannot overflow,
    // however long the word: "65537" ends as 1.
    v = (v * base + static_cast<uint32_t>(d)) & 0xFFFFu;
  }
  value = v;
  return true;
}

// Words are quoted in messages; a hostile file may hold anything, so only
// printable characters are shown and long words are cut.
std::string quoted(std::string_view word) {
  std::string q = "\"";
  const size_t n = word.size() < 24 ? word.size() : 24;
  for (size_t k = 0; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(word[k]);
    q += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
  }
  if (word.size() > n) q += "...";
  q += "\"";
  return q;
}

}  // namespace

void NumberWriter::u(uint32_t value) {
  char buf[16];
  const int n = std::snprintf(buf, sizeof buf, "%u\r\n", static_cast<unsigned>(value & 0xFFFFu));
  text_.append(buf, static_cast<size_t>(n));
}

void NumberWriter::i(int32_t value) {
  char buf[16];
  // 40000 does not fit a signed 16-bit value and is written as -25536.
  const int n = std::snprintf(buf, sizeof buf, "%d\r\n",
                              static_cast<int>(static_cast<int16_t>(value & 0xFFFF)));
  text_.append(buf, static_cast<size_t>(n));
}

void NumberReader::fail(const std::string& reason) {
  // The first reason is kept, since later failures only follow from it. It must not be empty,
  // because ok() goes by the text.
  if (error_.empty()) error_ = reason;
}

void NumberReader::failAt(const std::string& reason) {
  fail("line " + std::to_string(line_) + ": " + reason);
}

bool NumberReader::nextWord(std::string_view& word, const char* what) {
  if (!ok()) return false;
  while (pos_ < text_.size() && isSpace(text_[pos_])) {
    // The line break after a word is left for the next call, so line() still names that word's
    // line while the caller checks its value.
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  if (pos_ >= text_.size()) {
    fail(std::string("the file ends before ") + what);
    return false;
  }
  const size_t start = pos_;
  while (pos_ < text_.size() && !isSpace(text_[pos_])) ++pos_;
  word = text_.substr(start, pos_ - start);
  return true;
}

bool NumberReader::u(uint16_t& out, const char* what) {
  std::string_view w;
  if (!nextWord(w, what)) return false;
  std::string_view digits = w;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  uint32_t v = 0;
  if (!parseDigits(digits, 10, v)) {
    failAt(quoted(w) + " is not a whole number (" + what + ")");
    return false;
  }
  // A minus sign wraps as in 16-bit arithmetic: "-1" gives 65535 and "-0" gives 0.
  out = static_cast<uint16_t>(negative ? (0x10000u - v) & 0xFFFFu : v);
  return true;
}

bool NumberReader::i(int16_t& out, const char* what) {
  std::string_view w;
  if (!nextWord(w, what)) return false;
  std::string_view digits = w;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  unsigned base = 10;
  // The length test keeps a lone "0" decimal. The sign is already gone, so "-0x10" reads as -16,
  // while "010" reads as 8.
  if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  } else if (digits.size() >= 2 && digits[0] == '0') {
    base = 8;
    digits.remove_prefix(1);
  }
  uint32_t v = 0;
  if (!parseDigits(digits, base, v)) {
    failAt(quoted(w) + " is not a whole number (" + what + ")");
    return false;
  }
  out = static_cast<int16_t>(static_cast<uint16_t>(negative ? (0x10000u - v) & 0xFFFFu : v));
  return true;
}

bool NumberReader::u8(uint8_t& out, const char* what) {
  uint16_t v = 0;
  if (!u(v, what)) return false;
  // Larger values are cut without a failure: "300" gives 44.
  out = static_cast<uint8_t>(v & 0xFF);
  return true;
}

}  // namespace tumbits
