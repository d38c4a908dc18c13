// Every writer of the library replaces its file whole or not at all: on a
// full disk, in a read-only folder, onto a device that refuses the bytes,
// and when two processes save to one path at the same moment.
#include "core/safe_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ostream>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ca/ca_cells_file.h"
#include "ca/ca_state.h"
#include "ca/cellular_automaton.h"
#include "core/model.h"
#include "persist/file_formats.h"
#include "persist/persist_fixture.h"
#include "persist/profile.h"
#include "persist/scratch_disk.h"

namespace tumbits {
namespace {

using testing::ScratchDisk;
using testing::startedModel;

std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// One writer, saving the world of a given seed to a path: true when it says
// the file was written, with its reason otherwise.
struct Writer {
  const char* name;
  const char* file;
  std::function<bool(Model&, const std::string&, std::string&)> save;
  // Why a save onto /dev/full fails: its writes find no space; the profile
  // reads the file first, and /dev/full reads as endless zeros.
  const char* deviceReason = "No space left on device";
};

// Named in test listings by its name, not by its bytes.
void PrintTo(const Writer& c, std::ostream* os) {
  *os << c.name;
}

const Writer kWriters[] = {
    {"params", "w.kl",
     [](Model& m, const std::string& p, std::string& why) { return saveParams(m, p, &why); }},
    {"experiment", "w.kex",
     [](Model& m, const std::string& p, std::string& why) { return saveExperiment(m, p, &why); }},
    {"individual", "w.tum",
     [](Model& m, const std::string& p, std::string& why) {
       return saveIndividual(m.atOrder(0), p, &why);
     }},
    {"ca_cells", "w.txt",
     [](Model& m, const std::string& p, std::string& why) { return writeCaCellsFile(m, p, why); }},
    {"profile", "w.ini",
     [](Model& m, const std::string& p, std::string& why) {
       IniFileProfile profile(p);
       const bool ok = profile.store("Seed", std::to_string(m.world.seed));
       why = profile.problem();
       return ok;
     },
     "too large"},
};

std::unique_ptr<Model> worldOfSeed(uint16_t seed) {
  auto m = startedModel(seed);
  // The cells writer writes the CA grid, which differs from seed to seed
  // only once it has been seeded from the generator.
  for (int k = 0; k < m->world.caWidth * m->world.caHeight; ++k) {
    caInput(*m)[k] = static_cast<uint8_t>(m->rng.next() & 3);
  }
  return m;
}

class EveryWriter : public ::testing::TestWithParam<Writer> {};

TEST_P(EveryWriter, OnAFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
  const Writer& w = GetParam();
  ScratchDisk disk(256 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small tmpfs for a full disk: " << disk.why();
  auto before = worldOfSeed(7);
  auto after = worldOfSeed(8);
  const std::string path = disk.file(w.file);
  std::string why;
  ASSERT_TRUE(w.save(*before, path, why)) << why;
  const std::string old = readBytes(path);
  ASSERT_FALSE(old.empty());

  disk.fill();
  EXPECT_FALSE(w.save(*after, path, why));
  EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
  EXPECT_TRUE(readBytes(path) == old) << "the old file changed";
  EXPECT_EQ(disk.names(), std::vector<std::string>{w.file});

  // With room again the same save goes through.
  disk.unfill();
  ASSERT_TRUE(w.save(*after, path, why)) << why;
  EXPECT_FALSE(readBytes(path) == old) << "the new file was not written";
  EXPECT_EQ(disk.names(), std::vector<std::string>{w.file});
}

TEST_P(EveryWriter, InAReadOnlyFolderKeepsTheOldFile) {
  const Writer& w = GetParam();
  ScratchDisk disk(256 * 1024);
  std::string path;
  std::string folder;
  auto before = worldOfSeed(7);
  auto after = worldOfSeed(8);
  std::string why;
  if (disk.mounted()) {
    path = disk.file(w.file);
    ASSERT_TRUE(w.save(*before, path, why)) << why;
    ASSERT_TRUE(disk.makeReadOnly());
  } else if (::geteuid() != 0) {
    // Without a mount a folder without write permission does it, for
    // anyone but root.
    folder = ::testing::TempDir() + "tumbits_readonly_" + w.name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path = folder + "/" + w.file;
    ASSERT_TRUE(w.save(*before, path, why)) << why;
    ::chmod(folder.c_str(), 0555);
  } else {
    GTEST_SKIP() << "root writes into any folder, and no tmpfs to remount: " << disk.why();
  }
  const std::string old = readBytes(path);
  EXPECT_FALSE(w.save(*after, path, why));
  EXPECT_FALSE(why.empty());
  EXPECT_TRUE(readBytes(path) == old) << "the old file changed";
  if (!folder.empty()) {
    ::chmod(folder.c_str(), 0755);
    std::filesystem::remove_all(folder);
  }
}

TEST_P(EveryWriter, OntoADeviceThatRefusesTheBytesSaysSo) {
  // /dev/full takes every open and refuses every write, for any user; a
  // device is written in place, not replaced.
  const Writer& w = GetParam();
  auto m = worldOfSeed(7);
  std::string why;
  EXPECT_FALSE(w.save(*m, "/dev/full", why));
  EXPECT_NE(why.find(w.deviceReason), std::string::npos) << why;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

INSTANTIATE_TEST_SUITE_P(Table, EveryWriter, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SafeFile, ConcurrentSavesToOnePathLeaveOneWholeFile) {
  // Two processes save different texts to one path at the same moment, many
  // times over: every time the file is one of the two, whole, and no
  // temporary is left.
  // Named by the process too, so that two test runs on one machine (two
  // build trees) never share it.
  const std::string folder =
      ::testing::TempDir() + "tumbits_concurrent_" + std::to_string(::getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/same.kex";
  const std::string texts[2] = {std::string(300000, 'a') + "end of a\n",
                                std::string(200000, 'b') + "end of b\n"};
  for (int pair = 0; pair < 80; ++pair) {
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
      children[k] = ::fork();
      ASSERT_GE(children[k], 0);
      if (children[k] == 0) {
        std::string why;
        ::_exit(writeFileReplacing(path, texts[k], &why, false) ? 0 : 1);
      }
    }
    for (pid_t c : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(c, &status, 0), c);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "pair " << pair;
    }
    const std::string now = readBytes(path);
    ASSERT_TRUE(now == texts[0] || now == texts[1])
        << "pair " << pair << ": a file of " << now.size() << " bytes matching neither";
  }
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"same.kex"});
  std::filesystem::remove_all(folder);
}

TEST(SafeFile, AStreamedFileReplacesTheOldOneOnlyWhenCommitted) {
  // Room for the old file and one new one of about 360 KB.
  ScratchDisk disk(1024 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "no small tmpfs for a full disk: " << disk.why();
  const std::string path = disk.file("stream.csv");
  std::string why;
  ASSERT_TRUE(writeFileReplacing(path, "old\n", &why)) << why;
  std::string expected;
  {
    ReplacingFile f;
    ASSERT_TRUE(f.open(path, &why)) << why;
    for (int row = 0; row < 20000; ++row) {
      const std::string line = std::to_string(row) + ",some,columns\n";
      expected += line;
      ASSERT_TRUE(f.write(line));
    }
    // Not committed: the old file stays and the temporary goes.
  }
  EXPECT_EQ(readBytes(path), "old\n");
  EXPECT_EQ(disk.names(), std::vector<std::string>{"stream.csv"});

  {
    ReplacingFile f;
    ASSERT_TRUE(f.open(path, &why)) << why;
    disk.fill();
    // The buffered rows meet the full disk at a later write or the commit.
    for (int row = 0; row < 20000; ++row) f.write(std::to_string(row) + ",some,columns\n");
    EXPECT_FALSE(f.commit(&why));
    EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
  }
  EXPECT_EQ(readBytes(path), "old\n");
  EXPECT_EQ(disk.names(), std::vector<std::string>{"stream.csv"});
  disk.unfill();

  ReplacingFile f;
  ASSERT_TRUE(f.open(path, &why)) << why;
  for (size_t at = 0; at < expected.size(); at += 1000) f.write(expected.substr(at, 1000));
  ASSERT_TRUE(f.commit(&why)) << why;
  EXPECT_TRUE(readBytes(path) == expected);
  EXPECT_EQ(disk.names(), std::vector<std::string>{"stream.csv"});
}

TEST(SafeFile, AStreamedFileCanGoBackToFillInItsHeader) {
  // As MP4 does: a placeholder first, the data (more than one buffer of
  // it), then the header patched, and the file grown again at its end.
  const std::string path = ::testing::TempDir() + "tumbits_seek.bin";
  std::filesystem::remove(path);
  const std::string data(200 * 1024, 'd');
  std::string why;
  {
    ReplacingFile f;
    ASSERT_TRUE(f.open(path, &why)) << why;
    ASSERT_TRUE(f.write("HEAD????"));
    ASSERT_TRUE(f.write(data));
    ASSERT_TRUE(f.write("tail"));  // still in the buffer when the seek comes
    ASSERT_TRUE(f.seek(4));
    ASSERT_TRUE(f.write("size"));
    ASSERT_TRUE(f.seek(8 + data.size() + 4));
    ASSERT_TRUE(f.write("more"));
    ASSERT_TRUE(f.commit(&why)) << why;
  }
  EXPECT_TRUE(readBytes(path) == "HEADsize" + data + "tailmore");
  std::filesystem::remove(path);

  // A device is written in place and cannot go back: the seek fails and
  // the commit says why.
  ReplacingFile device;
  ASSERT_TRUE(device.open("/dev/null", &why)) << why;
  ASSERT_TRUE(device.write("x"));
  EXPECT_FALSE(device.seek(0));
  EXPECT_FALSE(device.write("y"));
  EXPECT_FALSE(device.commit(&why));
  EXPECT_NE(why.find("Illegal seek"), std::string::npos) << why;
}

TEST(SafeFile, ALinkIsFollowedAndKept) {
  const std::string folder = ::testing::TempDir() + "tumbits_link";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  { std::ofstream(folder + "/real.kl") << "old"; }
  std::filesystem::create_symlink("real.kl", folder + "/link.kl");
  std::string why;
  ASSERT_TRUE(writeFileReplacing(folder + "/link.kl", "new", &why)) << why;
  EXPECT_TRUE(std::filesystem::is_symlink(folder + "/link.kl"));
  EXPECT_EQ(readBytes(folder + "/real.kl"), "new");
  std::filesystem::remove_all(folder);
}

TEST(SafeFile, AReplacedFileKeepsItsPermissions) {
  const std::string path = ::testing::TempDir() + "tumbits_mode.kl";
  std::string why;
  ASSERT_TRUE(writeFileReplacing(path, "one", &why)) << why;
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(writeFileReplacing(path, "two", &why)) << why;
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  std::remove(path.c_str());
}

TEST(SafeFile, ReadsAreBoundedBeforeTheyTakeMemory) {
  std::string text = "kept";
  std::string why;
  // An endless device stops at the limit, not at the end of memory.
  EXPECT_FALSE(readWholeFile("/dev/zero", text, &why, 64 * 1024));
  EXPECT_NE(why.find("too large"), std::string::npos) << why;
  EXPECT_TRUE(text.empty());
  // A regular file is refused by its size before it is read.
  const std::string path = ::testing::TempDir() + "tumbits_sparse.kex";
  { std::ofstream(path) << "1"; }
  ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 32), 0);
  EXPECT_FALSE(readWholeFile(path, text, &why));
  EXPECT_NE(why.find("too large"), std::string::npos) << why;
  std::remove(path.c_str());
  // A named pipe nobody writes to reads as empty rather than waiting.
  const std::string fifo = ::testing::TempDir() + "tumbits_fifo.kex";
  std::remove(fifo.c_str());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_TRUE(readWholeFile(fifo, text, &why)) << why;
  EXPECT_TRUE(text.empty());
  std::remove(fifo.c_str());
  EXPECT_FALSE(readWholeFile("/nonexistent-dir/x.kl", text, &why));
  EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
}

}  // namespace
}  // namespace tumbits
