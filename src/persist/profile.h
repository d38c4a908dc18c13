#pragma once
// Where the user's preferences are kept: one section, "Tumbits", of text
// values by key. The simulation sees only this interface; the GUI may back it
// with the platform's settings store. Two plain implementations live here:
// in memory (tests, headless runs) and an INI file.

#include <string>
#include <string_view>
#include <vector>

namespace tumbits {

inline constexpr const char* kProfileSection = "Tumbits";

class Profile {
 public:
  virtual ~Profile() = default;
  // The text stored under key in the section; false when there is none.
  virtual bool lookup(std::string_view key, std::string& text) const = 0;
  // Stores text under key, creating the section and the key when needed.
  // False when it could not be kept.
  virtual bool store(std::string_view key, std::string_view text) = 0;
};

// Keys compare without regard to case, as profile keys always have.
class MemoryProfile : public Profile {
 public:
  bool lookup(std::string_view key, std::string& text) const override;
  bool store(std::string_view key, std::string_view text) override;

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

// An INI file: "[Tumbits]" and "key=value" lines. The file is read once
// when the profile is made; every store rewrites it whole (through a
// temporary file) so that a setting is kept even if the program later ends
// abruptly. Lines it does not understand, other sections and comments are
// kept as they were. A missing file is an empty profile; a file that exists
// but cannot be read is never written over, so nothing in it is lost.
class IniFileProfile : public Profile {
 public:
  explicit IniFileProfile(std::string path);
  bool lookup(std::string_view key, std::string& text) const override;
  bool store(std::string_view key, std::string_view text) override;

  const std::string& path() const { return path_; }
  // Why the file could not be read or written last, empty when all went well.
  const std::string& problem() const { return problem_; }

 private:
  // Index of the key's line in the section, or -1.
  int findKey(std::string_view key) const;
  std::string path_;
  std::vector<std::string> lines_;
  bool writable_ = true;
  std::string problem_;
};

// The profile file in the user's configuration directory:
// $XDG_CONFIG_HOME/Tumbits/tumbits.ini, ~/.config/Tumbits/tumbits.ini, or
// %APPDATA%\Tumbits\tumbits.ini; "tumbits.ini" when none of these is known.
std::string defaultProfilePath();

}  // namespace tumbits
