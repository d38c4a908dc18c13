#pragma once
// Whole-file reading with a size limit, and saving that never leaves a
// half-written file where a good one stood: the text goes to a temporary
// file beside the target, which is renamed over it only once it is complete.

#include <cstddef>
#include <string>
#include <string_view>

namespace tumbits {

// Larger than any file the program writes by far; a bigger file is refused
// rather than read into memory.
inline constexpr size_t kMaxFileBytes = 8u * 1024u * 1024u;

// True when the file can be opened for reading.
bool fileExists(const std::string& path);

// Reads the whole file into text. False with a reason when it cannot be
// opened or read, or is larger than maxBytes.
bool readWholeFile(const std::string& path, std::string& text, std::string* why,
                   size_t maxBytes = kMaxFileBytes);

// Writes text to path + ".tmp", flushes it to the disk and renames it over
// path. On any failure the temporary file is removed, the old file is left
// as it was, and false is returned with a reason. Without syncToDisk the
// data is not forced to the disk before the rename: still never a half file
// after the program dies, only after the machine does (for small, frequent
// writes such as the profile).
bool writeFileReplacing(const std::string& path, std::string_view text, std::string* why,
                        bool syncToDisk = true);

}  // namespace tumbits
