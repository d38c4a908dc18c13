#pragma once
// Whole-file reading with a size limit, and saving that never leaves a
// half-written file where a good one stood: the bytes go to a temporary file
// of a name no other process or thread can be using, beside the target, and
// that file is renamed over the target only once every write, the flush and
// the close have succeeded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tumbits {

// Larger than any file the program writes by far; a bigger file is refused
// rather than read into memory.
inline constexpr size_t kMaxFileBytes = 8u * 1024u * 1024u;

// True when the file can be opened for reading.
bool fileExists(const std::string& path);

// Reads the whole file into text. False with a reason when it cannot be
// opened or read, or is larger than maxBytes: a regular file by its size
// before a byte is read, anything else (a pipe, a device) once more than
// maxBytes have come, so no input can take more memory than that.
bool readWholeFile(const std::string& path, std::string& text, std::string* why,
                   size_t maxBytes = kMaxFileBytes);

// Writes bytes to a fresh temporary file in the target's folder (created
// exclusively, its name unique to this process and call), checks every
// write, flushes it to the disk and renames it over path. On any failure
// the temporary file is removed, the old file is left as it was, and false
// is returned with a reason. A path that names something other than a
// regular file (a device such as /dev/stdout, a pipe) cannot be replaced
// and is written in place, every write checked. A symbolic link is
// followed: the file it points at is replaced, the link stays. Without
// syncToDisk the data is not forced to the disk before the rename: still
// never a half file after the program dies, only after the machine does
// (for small, frequent writes such as the profile).
bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string* why,
                        bool syncToDisk = true);

// The same replacement for a file written as a run goes (one too large to
// build in memory first): open, any number of writes, then commit, which
// flushes, syncs, closes and renames. A write that fails is remembered and
// reported by commit; a file never committed (the object destroyed first)
// leaves the old file as it was and no temporary behind.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  bool open(const std::string& path, std::string* why);
  // False once any write has failed (the bytes are buffered; the failure
  // may show only at a later write or at commit).
  bool write(std::string_view bytes);
  // Moves where the next write goes (a container that fills in its header
  // once the data is known, such as MP4). False, remembered as a failed
  // write, on a device or pipe written in place, which cannot seek.
  bool seek(uint64_t offset);
  bool commit(std::string* why, bool syncToDisk = true);

 private:
  bool flushBuffer();
  void abandon();

  std::string path_;  // the file replaced (a link's target)
  std::string temp_;  // empty when writing a device in place
  int fd_ = -1;
  int error_ = 0;  // the first failed write's errno
  std::string buffer_;
};

}  // namespace tumbits
