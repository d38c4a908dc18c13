/*
 * Keeps settings as key and value text, either in a list in memory or in one section of an INI
 * file. The file version holds the file as lines_, filled by the constructor. findKey locates a
 * key's line, lookup splits that line again, and store changes or inserts one line before writing
 * them all out. Later lookups go by lines_ and not by the disk, so store must keep the two in step
 * when a write fails.
 */
#include "persist/profile.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/safe_file.h"

namespace tumbits {
namespace {

// A profile larger than this is not one of ours.
constexpr size_t kMaxProfileBytes = 1024 * 1024;

// Only ASCII letters are folded, whatever the locale; other bytes must match exactly.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    if (lower(a[k]) != lower(b[k])) return false;
  }
  return true;
}

// Returns a view into the caller's text, as do the names, keys and values cut out below, so none
// of them may outlive the line they came from.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// "[name]" -> name; false for any other line.
bool sectionName(std::string_view line, std::string_view& name) {
  line = trimmed(line);
  // The length test keeps the subtraction below from wrapping. "[]" passes with an empty name and
  // so still ends the section before it.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = trimmed(line.substr(1, line.size() - 2));
  return true;
}

// "key=value" -> key, value; false for comments and other lines.
bool keyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  line = trimmed(line);
  if (line.empty() || line.front() == ';' || line.front() == '#') return false;
  // The first '=' splits the line, so a value may hold more of them: "a=b=c" gives key "a" and
  // value "b=c".
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = trimmed(line.substr(0, eq));
  value = trimmed(line.substr(eq + 1));
  return !key.empty();
}

// Keys and values are single lines; line breaks in a value would otherwise
// make new lines of the file.
std::string oneLine(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return s;
}

}  // namespace

bool MemoryProfile::lookup(std::string_view key, std::string& text) const {
  for (const auto& [k, v] : entries_) {
    if (sameKey(k, key)) {
      text = v;
      return true;
    }
  }
  return false;
}

// A key keeps the spelling it was first stored with, and the value is kept exactly, without the
// trimming and line joining of the file version.
bool MemoryProfile::store(std::string_view key, std::string_view text) {
  for (auto& [k, v] : entries_) {
    if (sameKey(k, key)) {
      v = std::string(text);
      return true;
    }
  }
  entries_.emplace_back(std::string(key), std::string(text));
  return true;
}

IniFileProfile::IniFileProfile(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  // With no file, writable_ stays true and the first store creates it. A failed read below clears
  // writable_, which makes each later store return false.
  if (!std::filesystem::exists(path_, ec)) return;
  std::string text;
  std::string why;
  if (!readWholeFile(path_, text, &why, kMaxProfileBytes)) {
    writable_ = false;
    problem_ = path_ + ": " + why;
    return;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its line break; "a\nb" and "a\nb\n" both give two lines.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(std::move(line));
    start = end + 1;
  }
}

int IniFileProfile::findKey(std::string_view key) const {
  bool inSection = false;
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (sectionName(lines_[i], name)) {
      // Each heading decides anew, so a section that appears twice is searched in both places and
      // the first match wins.
      inSection = sameKey(name, kProfileSection);
      continue;
    }
    std::string_view k;
    std::string_view v;
    if (inSection && keyValue(lines_[i], k, v) && sameKey(k, key)) return static_cast<int>(i);
  }
  return -1;
}

bool IniFileProfile::lookup(std::string_view key, std::string& text) const {
  const int i = findKey(key);
  if (i < 0) return false;
  std::string_view k;
  std::string_view v;
  // The result needs no test, because findKey accepted this same line through keyValue.
  keyValue(lines_[static_cast<size_t>(i)], k, v);
  text = std::string(v);
  return true;
}

bool IniFileProfile::store(std::string_view key, std::string_view text) {
  if (!writable_) return false;
  const std::string line = oneLine(trimmed(key)) + "=" + oneLine(text);
  const int i = findKey(key);
  // Dialogs store their place at every move; an unchanged value costs nothing.
  std::string current;
  // The new value is compared in the form it would be read back in, with line breaks turned to
  // spaces and the ends trimmed.
  if (i >= 0 && lookup(key, current) && current == std::string(trimmed(oneLine(text)))) {
    return true;
  }
  // Kept so that a failed write can be undone and lookups go on giving what the file holds.
  std::vector<std::string> before = lines_;
  if (i >= 0) {
    lines_[static_cast<size_t>(i)] = line;
  } else {
    // After the last line of the section, or a new section at the end.
    int insertAt = -1;
    bool inSection = false;
    for (size_t k = 0; k < lines_.size(); ++k) {
      std::string_view name;
      if (sectionName(lines_[k], name)) {
        inSection = sameKey(name, kProfileSection);
        // A heading with no entries under it still gives a place, directly below itself.
        if (inSection) insertAt = static_cast<int>(k) + 1;
        continue;
      }
      // Blank lines do not move the place. With "[Tumbits]", "a=1", "" and "[Other]" the new line
      // goes in at index 2, above the blank line that parts the sections.
      if (inSection && !trimmed(lines_[k]).empty()) insertAt = static_cast<int>(k) + 1;
    }
    if (insertAt < 0) {
      if (!lines_.empty() && !trimmed(lines_.back()).empty()) lines_.emplace_back();
      lines_.push_back(std::string("[") + kProfileSection + "]");
      lines_.push_back(line);
    } else {
      lines_.insert(lines_.begin() + insertAt, line);
    }
  }
  std::string out;
  for (const std::string& l : lines_) {
    out += l;
    out += '\n';
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  // The error code is not looked at: without the folder the write below fails and gives the
  // reason.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string why;
  // The false asks for no flush to the disk, so these frequent small writes do not wait for it.
  if (!writeFileReplacing(path_, out, &why, false)) {
    lines_ = std::move(before);
    problem_ = why;
    return false;
  }
  problem_.clear();
  return true;
}

std::string defaultProfilePath() {
  namespace fs = std::filesystem;
  // XDG_CONFIG_HOME comes first on every platform, Windows included. A variable that is set but
  // empty counts as not set.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "Tumbits" / "tumbits.ini").string();
#ifdef _WIN32
  const char* appData = std::getenv("APPDATA");
  if (appData && *appData) return (fs::path(appData) / "Tumbits" / "tumbits.ini").string();
#endif
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".config" / "Tumbits" / "tumbits.ini").string();
  return "tumbits.ini";
}

}  // namespace tumbits
