#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tumbits {
namespace {

void setWhy(std::string* why, const std::string& text) {
  if (why) *why = text;
}

std::string systemReason(int error) {
  return std::strerror(error);
}

// A descriptor only read from, closed on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

// 0, or the error of the first write that failed; short writes are
// continued, interrupted ones retried.
int writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// The folder a new file of this path goes into ("." for a bare name).
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A name beside path that no other process has (the pid) and no other call
// of this one (the counter); O_EXCL makes even a stale file of that name a
// reason to take the next one rather than to write into it.
int createTemporary(const std::string& path, std::string& temp, int& error) {
  static std::atomic<unsigned long> calls{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(calls++) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      error = errno;
      return -1;
    }
  }
  error = EEXIST;
  return -1;
}

// After the rename, so that the new name itself survives a crash.
void syncFolder(const std::string& folder) {
  Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) ::fsync(fd.get());
}

}  // namespace

bool fileExists(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool readWholeFile(const std::string& path, std::string& text, std::string* why, size_t maxBytes) {
  text.clear();
  // Opened without waiting: a named pipe with no writer would otherwise
  // hold the open forever; it then reads as empty.
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) {
    setWhy(why, "cannot open it: " + systemReason(errno));
    return false;
  }
  ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
  const std::string tooLarge =
      "it is too large (more than " + std::to_string(maxBytes / 1024) + " KB)";
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    setWhy(why, "cannot read it: " + systemReason(errno));
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    setWhy(why, "it is a folder, not a file");
    return false;
  }
  if (S_ISREG(st.st_mode)) {
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
      setWhy(why, tooLarge);
      return false;
    }
    text.reserve(static_cast<size_t>(st.st_size));
  }
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      setWhy(why, "cannot read it: " + systemReason(errno));
      text.clear();
      return false;
    }
    if (n == 0) break;
    // A file that grew since its size was taken, or no size at all.
    if (text.size() + static_cast<size_t>(n) > maxBytes) {
      setWhy(why, tooLarge);
      text.clear();
      text.shrink_to_fit();
      return false;
    }
    text.append(buf, static_cast<size_t>(n));
  }
  return true;
}

ReplacingFile::~ReplacingFile() {
  abandon();
}

void ReplacingFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  buffer_.clear();
}

bool ReplacingFile::open(const std::string& given, std::string* why) {
  abandon();
  error_ = 0;
  path_ = given;
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path_, ec);
    if (ec) {
      setWhy(why, "cannot follow the link " + given + ": " + ec.message());
      return false;
    }
    path_ = target.string();
  }
  const bool exists = ::stat(path_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    setWhy(why, "it is a folder, not a file");
    return false;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe cannot be replaced; it is written in place.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd_ < 0) {
      setWhy(why, "cannot open it: " + systemReason(errno));
      return false;
    }
    return true;
  }
  int error = 0;
  fd_ = createTemporary(path_, temp_, error);
  if (fd_ < 0) {
    temp_.clear();
    setWhy(why, "cannot create a file in " + folderOf(path_) + ": " + systemReason(error));
    return false;
  }
  // A replaced file keeps who may read it; a new one gets the umask's say.
  if (exists) ::fchmod(fd_, st.st_mode & 07777);
  return true;
}

bool ReplacingFile::flushBuffer() {
  if (error_ == 0 && fd_ >= 0) error_ = writeAll(fd_, buffer_);
  buffer_.clear();
  return error_ == 0;
}

bool ReplacingFile::write(std::string_view bytes) {
  if (fd_ < 0 && error_ == 0) error_ = EBADF;
  if (error_ != 0) return false;
  constexpr size_t kBuffered = 64 * 1024;
  if (buffer_.size() + bytes.size() > kBuffered && !flushBuffer()) return false;
  if (bytes.size() > kBuffered) {
    error_ = writeAll(fd_, bytes);
    return error_ == 0;
  }
  buffer_.append(bytes);
  return true;
}

bool ReplacingFile::seek(uint64_t offset) {
  if (fd_ < 0 && error_ == 0) error_ = EBADF;
  if (!flushBuffer()) return false;
  if (temp_.empty()) {
    error_ = ESPIPE;
    return false;
  }
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    error_ = errno;
    return false;
  }
  return true;
}

bool ReplacingFile::commit(std::string* why, bool syncToDisk) {
  if (fd_ < 0) {
    setWhy(why, "it was not opened");
    return false;
  }
  flushBuffer();
  int error = error_;
  const bool inPlace = temp_.empty();
  if (error == 0 && syncToDisk && !inPlace && ::fsync(fd_) != 0) error = errno;
  const int closed = ::close(fd_);
  fd_ = -1;
  if (error == 0 && closed != 0) error = errno;
  if (error != 0) {
    abandon();
    setWhy(why,
           (inPlace ? "cannot write it: " : "cannot write " + path_ + ": ") + systemReason(error));
    return false;
  }
  if (inPlace) return true;
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    error = errno;
    abandon();
    setWhy(why, "cannot replace " + path_ + ": " + systemReason(error));
    return false;
  }
  temp_.clear();
  if (syncToDisk) syncFolder(folderOf(path_));
  return true;
}

bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string* why,
                        bool syncToDisk) {
  ReplacingFile file;
  if (!file.open(path, why)) return false;
  file.write(bytes);
  return file.commit(why, syncToDisk);
}

}  // namespace tumbits
