#pragma once
// The help text of the headless programs: CLI11's, with each description
// wrapped to fit an 80-column terminal and one blank line before each group.

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace tumbits {

class HelpFormatter : public CLI::Formatter {
 public:
  explicit HelpFormatter(size_t column = 24) : column_(column) { column_width(column); }
  std::string make_option_desc(const CLI::Option* opt) const override {
    std::string out, line;
    std::istringstream words(opt->get_description());
    for (std::string w; words >> w;) {
      if (!line.empty() && line.size() + 1 + w.size() > kWidth - column_) {
        out += line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + w;
    }
    return out + line;
  }
  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> opts) const override {
    std::string out = "\n" + group + ":\n";
    for (const CLI::Option* opt : opts) out += make_option(opt, is_positional);
    return out;
  }
  // The type alone: the checks and the relations between options are said
  // in the descriptions, in words.
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_type_name().empty() ? "" : " " + opt->get_type_name();
  }

 private:
  static constexpr size_t kWidth = 80;
  size_t column_;
};

// The help of `app`, without the doubled blank lines CLI11 leaves between
// groups.
inline std::string helpText(const CLI::App& app) {
  std::string s = app.help();
  for (size_t at; (at = s.find("\n\n\n")) != std::string::npos;) s.erase(at, 1);
  return s;
}

}  // namespace tumbits
