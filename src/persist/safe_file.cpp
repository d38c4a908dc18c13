/*
 * Reads a whole file into a string, and replaces a file by way of a temporary one. New text goes
 * to the path with ".tmp" added, which is renamed over the target only after writing, flushing and
 * closing have succeeded, so an earlier failure leaves the old file as it was. Failures return
 * false with a reason in *why, which may be null.
 */
#include "persist/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace tumbits {
namespace {

void setWhy(std::string* why, const std::string& text) {
  if (why) *why = text;
}

// Goes by errno, so it has to be called before another library call can change it.
std::string systemReason() {
  return std::strerror(errno);
}

// Pushes the file's data to the disk before the rename, so that a crash
// just after the rename cannot leave an empty file behind the new name.
bool flushToDisk(FILE* f) {
#if defined(__unix__) || defined(__APPLE__)
  return ::fsync(::fileno(f)) == 0;
#else
  (void)f;
  return true;
#endif
}

}  // namespace

bool fileExists(const std::string& path) {
  std::error_code ec;
  // On Unix, fopen can open a folder for reading, so folders are ruled out first.
  if (std::filesystem::is_directory(path, ec)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool readWholeFile(const std::string& path, std::string& text, std::string* why, size_t maxBytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    setWhy(why, "it is a folder, not a file");
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    setWhy(why, "cannot open it: " + systemReason());
    return false;
  }
  text.clear();
  char buf[16384];
  bool good = true;
  for (;;) {
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    if (n > 0) {
      // Tested before appending, so text never grows past the limit; a file of exactly maxBytes is
      // accepted.
      if (text.size() + n > maxBytes) {
        setWhy(why, "it is too large to be a Tumbits file (more than " +
                        std::to_string(maxBytes / 1024) + " KB)");
        good = false;
        break;
      }
      text.append(buf, n);
    }
    // A short count means the end or an error, and ferror tells which. A file of exactly 16384
    // bytes takes a second read that returns 0.
    if (n < sizeof buf) {
      if (std::ferror(f)) {
        setWhy(why, "cannot read it: " + systemReason());
        good = false;
      }
      break;
    }
  }
  std::fclose(f);
  if (!good) text.clear();
  return good;
}

bool writeFileReplacing(const std::string& path, std::string_view text, std::string* why,
                        bool syncToDisk) {
  // The same folder keeps the rename within one file system.
  const std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    setWhy(why, "cannot create " + temp + ": " + systemReason());
    return false;
  }
  bool good = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fflush must come first, since fsync sees only what has left the C library's buffer. The chain
  // stops at the first failure.
  good = good && std::fflush(f) == 0 && (!syncToDisk || flushToDisk(f));
  if (!good) setWhy(why, "cannot write " + temp + ": " + systemReason());
  // The file is closed even after a failed write, but the earlier reason is then kept.
  if (std::fclose(f) != 0 && good) {
    setWhy(why, "cannot finish " + temp + ": " + systemReason());
    good = false;
  }
  if (good) {
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
      setWhy(why, "cannot replace " + path + ": " + ec.message());
      good = false;
    }
  }
  if (!good) {
    std::error_code ignored;
    // Has its own error code, so a failed removal does not hide the reason already given.
    std::filesystem::remove(temp, ignored);
  }
  return good;
}

}  // namespace tumbits
