// tumbits-batch as a sweep runs it: every output file replaced whole or not
// at all (a full disk, a read-only folder, a device that refuses bytes, many
// processes saving to one path), distinct seeds rolling distinct worlds, a
// --breedings run that can never end refused or bounded, bounded inputs.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <ostream>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "movie_probe.h"
#include "persist/scratch_disk.h"

namespace {

using tumbits::testing::ScratchDisk;

struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;
};

std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

pid_t startBatch(const std::vector<std::string>& args, const std::string& outFile,
                 const std::string& errFile) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, 1);
  ::dup2(err, 2);
  std::vector<char*> argv;
  static char program[] = TUMBITS_BATCH;
  static char quiet[] = "--quiet";
  argv.push_back(program);
  argv.push_back(quiet);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(program, argv.data());
  ::_exit(127);
}

int waitFor(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs the batch tool; its output goes to files outside the disk under
// test, so a full disk does not swallow the messages.
BatchRun batch(const std::vector<std::string>& args) {
  const std::string base = ::testing::TempDir() + "tumbits_batch_" + std::to_string(::getpid());
  BatchRun r;
  r.status = waitFor(startBatch(args, base + ".out", base + ".err"));
  r.out = readBytes(base + ".out");
  r.err = readBytes(base + ".err");
  std::remove((base + ".out").c_str());
  std::remove((base + ".err").c_str());
  return r;
}

// One output of the batch tool: the options that write `file`, given the
// path to write it to.
struct Output {
  const char* name;
  const char* file;
  std::vector<std::string> (*options)(const std::string& path);
};

// Named in test listings by its name, not by its bytes.
void PrintTo(const Output& c, std::ostream* os) {
  *os << c.name;
}

const Output kOutputs[] = {
    {"save_experiment", "out.kex",
     [](const std::string& p) {
       return std::vector<std::string>{"--save", p};
     }},
    {"save_params", "out.kl",
     [](const std::string& p) {
       return std::vector<std::string>{"--save", p};
     }},
    {"csv", "out.csv",
     [](const std::string& p) {
       return std::vector<std::string>{"--csv", p};
     }},
    {"csv_every", "every.csv",
     [](const std::string& p) {
       return std::vector<std::string>{"--csv", p, "--every", "100"};
     }},
    {"csv_long", "long.csv",
     [](const std::string& p) {
       return std::vector<std::string>{"--csv-long", p};
     }},
    {"lineage", "lineage.csv",
     [](const std::string& p) {
       return std::vector<std::string>{"--lineage", p};
     }},
    {"movie", "run.mp4",
     [](const std::string& p) {
       return std::vector<std::string>{"--movie", p, "--movie-every", "4000"};
     }},
    {"scores", "scores.csv",
     [](const std::string& p) {
       return std::vector<std::string>{"--scores", p};
     }},
    {"snapshot", "world.png",
     [](const std::string& p) {
       return std::vector<std::string>{"--snapshot", p};
     }},
    {"plot", "plot.png",
     [](const std::string& p) {
       return std::vector<std::string>{"--plot", p};
     }},
    {"ca_cells", "cells.txt",
     [](const std::string& p) {
       return std::vector<std::string>{"--ca-rule", "1", "--generations", "3", "--ca-cells-out", p};
     }},
};

// The options of a short run of a given seed writing the output to path.
std::vector<std::string> runOf(const Output& o, int seed, const std::string& path) {
  std::vector<std::string> args = o.options(path);
  if (std::string(o.name) != "ca_cells") {
    for (const char* a : {"--randomize", "everything", "--breedings", "1"}) args.push_back(a);
  }
  args.push_back("--seed");
  args.push_back(std::to_string(seed));
  return args;
}

class EveryOutput : public ::testing::TestWithParam<Output> {};

TEST_P(EveryOutput, OnAFullDiskKeepsTheOldFileAndFailsWithStatus1) {
  const Output& o = GetParam();
  ScratchDisk disk(4 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no small tmpfs for a full disk: " << disk.why();
  const std::string path = disk.file(o.file);
  BatchRun r = batch(runOf(o, 7, path));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string old = readBytes(path);
  ASSERT_FALSE(old.empty());

  disk.fill();
  r = batch(runOf(o, 8, path));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_TRUE(readBytes(path) == old) << "the old file changed";
  EXPECT_EQ(disk.names(), std::vector<std::string>{o.file});

  disk.unfill();
  r = batch(runOf(o, 8, path));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(readBytes(path) == old) << "seed 8 wrote what seed 7 wrote";
}

TEST_P(EveryOutput, InAReadOnlyFolderKeepsTheOldFile) {
  const Output& o = GetParam();
  ScratchDisk disk(4 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs to make read-only: " << disk.why();
  const std::string path = disk.file(o.file);
  BatchRun r = batch(runOf(o, 7, path));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string old = readBytes(path);
  ASSERT_TRUE(disk.makeReadOnly());
  r = batch(runOf(o, 8, path));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Read-only file system"), std::string::npos) << r.err;
  EXPECT_TRUE(readBytes(path) == old) << "the old file changed";
}

TEST_P(EveryOutput, OntoADeviceThatRefusesTheBytesFailsWithStatus1) {
  // Needs no root: /dev/full refuses every write with "no space". It is
  // reached through a link of the output's name (the savers go by the
  // extension); the link is followed and the device written in place. The
  // process id keeps two test runs at once from removing each other's link.
  const Output& o = GetParam();
  const std::string link =
      ::testing::TempDir() + "tumbits_full_" + std::to_string(::getpid()) + "_" + o.file;
  std::filesystem::remove(link);
  std::filesystem::create_symlink("/dev/full", link);
  const BatchRun r = batch(runOf(o, 7, link));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(link), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  std::filesystem::remove(link);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryOutput, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

class Folder {
 public:
  explicit Folder(const std::string& name)
      : path_(::testing::TempDir() + "tumbits_" + name + "_" + std::to_string(::getpid())) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(path_))
      found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::string path_;
};

TEST(BatchFiles, ManyRunsSavingToOnePathLeaveOneWholeFile) {
  Folder dir("concurrent");
  const std::string path = dir.file("same.kex");
  // The two runs' own files, for comparison.
  std::string whole[2];
  for (int k = 0; k < 2; ++k) {
    const BatchRun r =
        batch({"--seed", std::to_string(7 + k), "--randomize", "everything", "--cycles", "200",
               "--save", dir.file("alone" + std::to_string(k) + ".kex")});
    ASSERT_EQ(r.status, 0) << r.err;
    whole[k] = readBytes(dir.file("alone" + std::to_string(k) + ".kex"));
  }
  ASSERT_NE(whole[0], whole[1]);
  for (int pair = 0; pair < 40; ++pair) {
    pid_t runs[2];
    for (int k = 0; k < 2; ++k) {
      runs[k] = startBatch({"--seed", std::to_string(7 + k), "--randomize", "everything",
                            "--cycles", "200", "--save", path},
                           "/dev/null", dir.file("err" + std::to_string(k)));
    }
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(waitFor(runs[k]), 0) << readBytes(dir.file("err" + std::to_string(k)));
    }
    const std::string now = readBytes(path);
    ASSERT_TRUE(now == whole[0] || now == whole[1])
        << "pair " << pair << ": a file of " << now.size() << " bytes matching neither run";
  }
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"alone0.kex", "alone1.kex", "err0", "err1", "same.kex"}));
}

// The saved world without its first line, the seed: what the roll made.
std::string rolledWorld(const std::string& kex) {
  return kex.substr(kex.find('\n') + 1);
}

TEST(BatchFiles, DistinctSeedsRollDistinctWorlds) {
  // The seeds a sweep over 1..40 uses, among them 8, 10, 22 and 26, which
  // once rolled one world between them.
  Folder dir("seeds");
  std::set<std::string> worlds;
  for (int seed = 1; seed <= 40; ++seed) {
    const std::string file = dir.file(std::to_string(seed) + ".kex");
    const BatchRun r = batch({"--seed", std::to_string(seed), "--randomize", "everything",
                              "--cycles", "0", "--save", file});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string kex = readBytes(file);
    // The world's seed is the --seed: the roll takes it where the window
    // takes the clock's.
    EXPECT_EQ(kex.substr(0, kex.find('\r')), std::to_string(seed));
    EXPECT_NE(r.out.find("seed=" + std::to_string(seed) + " "), std::string::npos) << r.out;
    EXPECT_TRUE(worlds.insert(rolledWorld(kex)).second) << "seed " << seed << " rolled again";
  }
}

TEST(BatchFiles, BreedingsOnAWorldThatCannotRankAreRefusedAtOnce) {
  Folder dir("unrankable");
  // A params file with every colony breeding and none with a member.
  BatchRun r = batch({"--seed", "3", "--cycles", "0", "--save", dir.file("full.kl")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  {
    std::istringstream in(readBytes(dir.file("full.kl")));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
  }
  // Line 8 (from 1) is N; its N order lines follow; then the preset, 24
  // eat values and the colony groups, each 17 lines and its members.
  const int n = std::stoi(lines[7]);
  std::vector<std::string> empty(lines.begin(), lines.begin() + 7);
  empty.push_back("0\r");
  size_t at = 8 + n;
  empty.insert(empty.end(), lines.begin() + at, lines.begin() + at + 25);
  at += 25;
  for (int c = 0; c < 3; ++c) {
    const int members = std::stoi(lines[at]);
    empty.push_back("0\r");
    empty.insert(empty.end(), lines.begin() + at + 1, lines.begin() + at + 17);
    at += 17 + members;
  }
  at += 8 * n;  // the traits of the N Tumbits
  empty.insert(empty.end(), lines.begin() + at, lines.end());
  {
    std::ofstream f(dir.file("empty.kl"), std::ios::binary);
    for (const std::string& l : empty) f << l << "\n";
  }
  r = batch({"--load", dir.file("empty.kl"), "--breedings", "2"});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("never ranks"), std::string::npos) << r.err;
  // The same world without --breedings runs as any other.
  r = batch({"--load", dir.file("empty.kl"), "--cycles", "10"});
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(BatchFiles, ARunThatReachesItsCycleLimitStopsWritesAndSaysSo) {
  Folder dir("limit");
  // Seed 7 ranks at cycles 800 and 1600: 5 rankings do not fit in 2000.
  const BatchRun r = batch({"--seed", "7", "--breedings", "5", "--cycles", "2000", "--csv",
                            dir.file("limit.csv"), "--save", dir.file("limit.kex")});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("cycle limit of 2000 cycles after 2 of 5 rankings"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("cycles=2000 "), std::string::npos) << r.out;
  EXPECT_FALSE(readBytes(dir.file("limit.kex")).empty());
  const std::string csv = readBytes(dir.file("limit.csv"));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3) << csv;
}

// A PNG's width and height, from its header.
std::pair<int, int> pngSize(const std::string& png) {
  auto word = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) |
           (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  return png.size() < 24 ? std::pair{0, 0} : std::pair{word(16), word(20)};
}

TEST(BatchFiles, TheVideoLibrariesAreLoadedOnlyWhenAMovieIsRecorded) {
  // They and what they need are most of the libraries the tool could load,
  // and loading them cost more than a short run itself. The dynamic
  // loader's own log says what was loaded.
  Folder dir("lazy_movie");
  auto loadsCodecs = [](const std::vector<std::string>& args) {
    ::setenv("LD_DEBUG", "libs", 1);
    const BatchRun r = batch(args);
    ::unsetenv("LD_DEBUG");
    EXPECT_EQ(r.status, 0) << r.err;
    return r.err.find("libavcodec.so") != std::string::npos;
  };
  EXPECT_FALSE(loadsCodecs({"--seed", "5", "--cycles", "10", "--snapshot", dir.file("end.png"),
                            "--csv", dir.file("end.csv"), "--save", dir.file("end.kex")}));
  EXPECT_TRUE(loadsCodecs({"--seed", "5", "--cycles", "10", "--movie", dir.file("m.mp4")}));
  EXPECT_TRUE(tumbits::probeMovie(dir.file("m.mp4")).ok);
}

TEST(BatchFiles, AMovieHasAFrameBeforeTheFirstPassAndOneEveryNPasses) {
  Folder dir("movie");
  struct Case {
    const char* cycles;
    const char* every;  // null: the default, one frame per pass
    int64_t frames;     // 1 + floor(cycles / every)
  };
  for (const Case c : {Case{"0", "1", 1}, Case{"29", "30", 1}, Case{"90", "30", 4},
                       Case{"100", "30", 4}, Case{"12", nullptr, 13}}) {
    SCOPED_TRACE(std::string(c.cycles) + " every " + (c.every ? c.every : "default"));
    const std::string movie = dir.file("m.mp4");
    std::vector<std::string> args = {"--seed",  "5",   "--cycles",   c.cycles,
                                     "--movie", movie, "--snapshot", dir.file("end.png")};
    if (c.every) {
      args.push_back("--movie-every");
      args.push_back(c.every);
    }
    const BatchRun r = batch(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const tumbits::MovieProbe p = tumbits::probeMovie(movie);
    ASSERT_TRUE(p.ok) << p.why;
    EXPECT_EQ(p.frames, c.frames);
    EXPECT_NEAR(p.fps, 30, 0.01);
    // The whole surface, as the snapshot has it (an odd side padded).
    const auto [w, h] = pngSize(readBytes(dir.file("end.png")));
    EXPECT_EQ(p.width, w + w % 2);
    EXPECT_EQ(p.height, h + h % 2);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"end.png", "m.mp4"}));
  }
  const BatchRun r = batch(
      {"--cycles", "3", "--movie", dir.file("m.mp4"), "--movie-fps", "12", "--movie-every", "2"});
  ASSERT_EQ(r.status, 0) << r.err;
  const tumbits::MovieProbe p = tumbits::probeMovie(dir.file("m.mp4"));
  EXPECT_EQ(p.frames, 2);
  EXPECT_NEAR(p.fps, 12, 0.01);
}

TEST(BatchFiles, AMovieInAMissingFolderIsRefusedBeforeTheRun) {
  Folder dir("movie_missing");
  const std::string movie = dir.file("no such folder/m.mp4");
  const BatchRun r = batch({"--cycles", "5", "--movie", movie});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(movie), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "") << "the run went ahead";
  EXPECT_TRUE(dir.names().empty());
}

TEST(BatchFiles, TheSummaryReportsTheLastRankingsMeans) {
  Folder dir("means");
  const BatchRun r = batch({"--seed", "7", "--breedings", "3", "--csv", dir.file("m.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string last;
  std::istringstream in(readBytes(dir.file("m.csv")));
  for (std::string l; std::getline(in, l);) last = l;
  // "3,g,r,b" in the table, "green=g red=r blue=b" in the line.
  std::istringstream row(last);
  std::string rank, g, red, b;
  std::getline(row, rank, ',');
  std::getline(row, g, ',');
  std::getline(row, red, ',');
  std::getline(row, b, ',');
  EXPECT_EQ(rank, "3");
  EXPECT_NE(r.out.find("green=" + g + " red=" + red + " blue=" + b + " "), std::string::npos)
      << r.out << " vs " << last;
  // Scores are reset at every ranking, so the means at the end of a run
  // would mostly be 0; these are the ranking's.
  EXPECT_FALSE(g == "0" && red == "0" && b == "0") << last;
}

// Without --every the long table still holds every ranking: the run that
// writes it measures at each, and its means are those of --csv's rows.
TEST(BatchFiles, TheLongTableWithoutACadenceHoldsEachRanking) {
  Folder dir("long");
  const BatchRun r = batch({"--seed", "7", "--breedings", "3", "--csv", dir.file("m.csv"),
                            "--csv-long", dir.file("l.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> means;  // "breedings,green,red,blue" from the long rows
  std::istringstream in(readBytes(dir.file("l.csv")));
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "cycle,breedings,at,colony,measure,value");
  std::string row[3];
  int rows = 0;
  for (std::string l; std::getline(in, l); ++rows) {
    EXPECT_NE(l.find(",ranking,"), std::string::npos) << l;
    if (l.find(",mean_score,") == std::string::npos) continue;
    const std::string breedings = l.substr(l.find(',') + 1, l.find(",ranking") - l.find(',') - 1);
    const std::string value = l.substr(l.rfind(',') + 1);
    const int colony = l.find(",green,") != std::string::npos ? 0
                       : l.find(",red,") != std::string::npos ? 1
                                                              : 2;
    row[colony] = value;
    if (colony == 2) means.push_back(breedings + "," + row[0] + "," + row[1] + "," + row[2]);
  }
  EXPECT_EQ(rows, 3 * 9);  // three measures of three colonies per ranking
  std::vector<std::string> csv;
  std::istringstream table(readBytes(dir.file("m.csv")));
  std::getline(table, header);
  for (std::string l; std::getline(table, l);) csv.push_back(l);
  EXPECT_EQ(means, csv);
}

struct RefusedInput {
  const char* name;
  std::vector<std::string> args;
  const char* reason;
};

// Named in test listings by its name, not by its bytes.
void PrintTo(const RefusedInput& c, std::ostream* os) {
  *os << c.name;
}

class RefusedInputs : public ::testing::TestWithParam<RefusedInput> {};

TEST_P(RefusedInputs, ExitWith3AndTheReason) {
  const BatchRun r = batch(GetParam().args);
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedInputs,
    ::testing::Values(
        RefusedInput{
            "endless_cells", {"--ca-rule", "1", "--ca-cells-in", "/dev/zero"}, "too large"},
        RefusedInput{"missing_cells",
                     {"--ca-rule", "1", "--ca-cells-in", "/nonexistent-dir/c.txt"},
                     "/nonexistent-dir/c.txt: cannot open it: No such file or directory"},
        RefusedInput{
            "missing_params", {"--load", "/nonexistent-dir/p.kl"}, "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
