#pragma once
// The two line conversions of the Tumbits text files. Writing produces one
// decimal number per line ending in CR LF; reading accepts any white space
// between numbers, and every word must be a whole number of its conversion.

#include <cstdint>
#include <string>
#include <string_view>

namespace tumbits {

class NumberWriter {
 public:
  // "%u": the low 16 bits as an unsigned decimal.
  void u(uint32_t value);
  // "%i": the low 16 bits as a signed decimal.
  void i(int32_t value);
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Reads numbers one at a time. After the first failure every further read
// fails too, and error() says what went wrong and where, in words a user
// can act on.
class NumberReader {
 public:
  explicit NumberReader(std::string_view text) : text_(text) {}

  // "%u" into an unsigned 16-bit scratch value: optional sign, decimal
  // digits, reduced to 16 bits.
  bool u(uint16_t& out, const char* what);
  // "%i" into a signed 16-bit scratch value: optional sign, then "0x" hex,
  // a leading "0" octal, or decimal; reduced to 16 bits.
  bool i(int16_t& out, const char* what);
  // 8-bit fields keep the low 8 bits of the scratch value.
  bool u8(uint8_t& out, const char* what);

  // Refuses the file from here on with a reason of the caller's.
  void fail(const std::string& reason);
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Line (from 1) of the last word read.
  int line() const { return line_; }

 private:
  bool nextWord(std::string_view& word, const char* what);
  void failAt(const std::string& reason);

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

}  // namespace tumbits
