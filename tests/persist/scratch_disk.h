#pragma once
// A small disk of its own for the tests of failing saves: a tmpfs of a
// given size, mounted in a mount namespace private to the test process (so
// nothing is left mounted if the test dies), that can be filled to the last
// byte or made read-only. Mounting needs root or a user namespace; where
// neither is allowed the disk reports why and the test skips.

#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tumbits::testing {

// Enters a private mount namespace once per process; false with the reason
// when the system does not allow it.
inline bool enterPrivateMounts(std::string& why) {
  static int state = 0;  // 0 not tried, 1 entered, -1 refused
  static std::string reason;
  if (state == 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    bool entered = ::unshare(CLONE_NEWNS) == 0;
    if (!entered && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
      // Root of a user namespace of our own: enough to mount a tmpfs.
      auto put = [](const char* file, const std::string& text) {
        std::ofstream f(file);
        f << text;
        return static_cast<bool>(f.flush());
      };
      entered = put("/proc/self/setgroups", "deny") &&
                put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
                put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    if (entered && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      entered = false;
    }
    state = entered ? 1 : -1;
    if (!entered) reason = std::string("no private mount namespace: ") + std::strerror(errno);
  }
  why = reason;
  return state == 1;
}

class ScratchDisk {
 public:
  explicit ScratchDisk(size_t bytes) {
    char name[] = "/tmp/tumbits_disk_XXXXXX";
    if (!::mkdtemp(name)) {
      why_ = std::string("no folder for the disk: ") + std::strerror(errno);
      return;
    }
    path_ = name;
    if (!enterPrivateMounts(why_)) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ScratchDisk(const ScratchDisk&) = delete;
  ScratchDisk& operator=(const ScratchDisk&) = delete;
  ~ScratchDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    if (!path_.empty()) ::rmdir(path_.c_str());
  }

  bool mounted() const { return mounted_; }
  // Why the disk could not be made, for GTEST_SKIP.
  const std::string& why() const { return why_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

  // Writes a filler file until the disk refuses another byte.
  void fill() {
    const int fd = ::open(file("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
  }
  void unfill() { ::unlink(file("filler").c_str()); }

  bool makeReadOnly() {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   nullptr) == 0;
  }

  // The names in the disk's folder other than the filler: a failed save
  // must leave no temporary behind.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path_, ec)) {
      const std::string n = e.path().filename().string();
      if (n != "filler") found.push_back(n);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::string path_;
  std::string why_;
  bool mounted_ = false;
};

}  // namespace tumbits::testing
