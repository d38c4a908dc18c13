/*
 * Writes short movies of flat colour through MovieWriter and checks them from outside, by listing
 * the folder and by decoding the result with probeMovie. The normal order is open, addFrame for
 * each picture, then finish, which gives the movie its final name; abandon ends a recording
 * without that. The brightness limits leave room for lossy encoding. The later tests cover refused
 * settings, an abandoned recording and a device that takes no data, where the reason text and what
 * stays on disk matter.
 */
#include "movie/movie_writer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "movie_probe.h"

namespace tumbits {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named by process id and test name so that test processes running
// side by side don't share files. Tests list this folder to find leftovers, so nothing unrelated
// may be written there.
class MovieWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("movie_writer_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier run with the same process id may have left files that entries() would report.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Directory order is unspecified, so comparing the result with a list works reliably only while
  // at most one name is expected.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    return names;
  }

  fs::path dir_;
};

// A picture of one colour, with rows wider than the movie (stride).
std::vector<uint32_t> flat(int stride, int height, uint32_t colour) {
  return std::vector<uint32_t>(static_cast<size_t>(stride) * height, colour);
}

TEST_F(MovieWriterTest, FramesComeBackInOrderAtTheirSizeAndRate) {
  // Black and white alternate, so a frame lost, doubled or reordered shows
  // in the decoded brightness, whatever the encoder's rounding.
  struct Case {
    int width, height, fps, frames;
  };
  // The sizes cover an even picture, one with both sides odd (101 x 51 is encoded as 102 x 52) and
  // a tiny one of 2 x 2.
  for (const Case c : {Case{160, 120, 30, 7}, Case{101, 51, 12, 5}, Case{2, 2, 1, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::string path = (dir_ / "a.mp4").string();
    // The cases share one path. A movie left by the previous case would fail the check that the
    // name is absent before finish.
    fs::remove(path);
    MovieWriter w;
    std::string why;
    ASSERT_TRUE(w.open(path, c.width, c.height, c.fps, &why)) << why;
    // addFrame takes the stride in pixels: a width of 160 gives rows of 163, whose last three
    // pixels are not part of the picture.
    const int stride = c.width + 3;
    const auto black = flat(stride, c.height, 0x00000000u);
    const auto white = flat(stride, c.height, 0x00FFFFFFu);
    for (int i = 0; i < c.frames; ++i) {
      ASSERT_TRUE(w.addFrame((i % 2 ? white : black).data(), stride, &why)) << why;
    }
    EXPECT_FALSE(fs::exists(path)) << "the movie takes its name only when finished";
    ASSERT_TRUE(w.finish(&why)) << why;
    EXPECT_EQ(w.frames(), c.frames);
    EXPECT_EQ(entries(), std::vector<std::string>{"a.mp4"}) << "no temporary file is left";

    const MovieProbe p = probeMovie(path);
    ASSERT_TRUE(p.ok) << p.why;
    EXPECT_EQ(p.frames, c.frames);
    // An odd side is padded to the next even one.
    EXPECT_EQ(p.width, c.width + c.width % 2);
    EXPECT_EQ(p.height, c.height + c.height % 2);
    EXPECT_NEAR(p.fps, c.fps, 0.01);
    // The probe reports the decoder's name, not the encoder's, so a movie from libx264 shows as
    // h264; otherwise mpeg4 is expected.
    EXPECT_EQ(p.codec, w.encoderName() == "libx264" ? "h264" : "mpeg4");
    ASSERT_EQ(p.meanLuma.size(), static_cast<size_t>(c.frames));
    for (int i = 0; i < c.frames; ++i) {
      // Studio range: black is 16, white 235.
      if (i % 2) {
        EXPECT_GT(p.meanLuma[i], 200) << "frame " << i;
      } else {
        EXPECT_LT(p.meanLuma[i], 50) << "frame " << i;
      }
    }
  }
}

TEST_F(MovieWriterTest, PaddingRepeatsTheLastColumnAndRow) {
  // A white picture padded with black would darken the edge; repeated,
  // the whole frame stays white.
  const std::string path = (dir_ / "odd.mp4").string();
  MovieWriter w;
  std::string why;
  ASSERT_TRUE(w.open(path, 31, 17, 10, &why)) << why;
  EXPECT_EQ(w.encodedWidth(), 32);
  EXPECT_EQ(w.encodedHeight(), 18);
  const auto white = flat(31, 17, 0x00FFFFFFu);
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(w.addFrame(white.data(), 31, &why)) << why;
  ASSERT_TRUE(w.finish(&why)) << why;
  const MovieProbe p = probeMovie(path);
  ASSERT_TRUE(p.ok) << p.why;
  // Black padding would fail here: 31 x 17 pixels at 235 in a 32 x 18 frame, with the other 49 at
  // 16, average about 216.
  for (double luma : p.meanLuma) EXPECT_GT(luma, 230);
}

TEST_F(MovieWriterTest, PixelsAreReadAsRedGreenBlue) {
  // BT.601 studio-range luma: Y = 16 + 65.481 R + 128.553 G + 24.966 B
  // (R, G, B from 0 to 1), so pure red, green and blue come back at about
  // 81, 145 and 41: a swapped red and blue shows at once.
  const std::string path = (dir_ / "rgb.mp4").string();
  MovieWriter w;
  std::string why;
  ASSERT_TRUE(w.open(path, 64, 48, 10, &why)) << why;
  // The fourth colour is the third with its top byte set, so both must give the luma of pure blue.
  for (uint32_t colour : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF0000FFu}) {
    const auto frame = flat(64, 48, colour);
    ASSERT_TRUE(w.addFrame(frame.data(), 64, &why)) << why;
  }
  ASSERT_TRUE(w.finish(&why)) << why;
  const MovieProbe p = probeMovie(path);
  ASSERT_TRUE(p.ok) << p.why;
  ASSERT_EQ(p.meanLuma.size(), 4u);
  EXPECT_NEAR(p.meanLuma[0], 81.5, 5);
  EXPECT_NEAR(p.meanLuma[1], 144.6, 5);
  EXPECT_NEAR(p.meanLuma[2], 41.0, 5);
  EXPECT_NEAR(p.meanLuma[3], 41.0, 5) << "the top byte is ignored";
}

TEST_F(MovieWriterTest, RefusalsSayWhyAndLeaveNothing) {
  const std::string good = (dir_ / "m.mp4").string();
  const std::string missing = (dir_ / "no such folder" / "m.mp4").string();
  struct Case {
    std::string path;
    int width, height, fps;
    std::string reason;
  };
  const Case cases[] = {
      {missing, 64, 48, 30, "No such file or directory"},
      {dir_.string(), 64, 48, 30, "folder"},
      {good, 1, 48, 30, "1 x 48 pixels"},
      {good, 64, 9000, 30, "64 x 9000 pixels"},
      {good, 64, 48, 0, "0 frames per second"},
      {good, 64, 48, 121, "121 frames per second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                 std::to_string(c.fps));
    MovieWriter w;
    std::string why;
    EXPECT_FALSE(w.open(c.path, c.width, c.height, c.fps, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_FALSE(w.isOpen());
    const auto frame = flat(64, 48, 0);
    // After a refused open the writer must turn down frames and finish as well, and still leave
    // nothing in the folder.
    EXPECT_FALSE(w.addFrame(frame.data(), 64, &why));
    EXPECT_FALSE(w.finish(&why));
    EXPECT_TRUE(entries().empty());
  }
}

TEST_F(MovieWriterTest, AnUnfinishedRecordingLeavesTheOldFileAsItWas) {
  const std::string path = (dir_ / "keep.mp4").string();
  std::ofstream(path) << "an older movie";
  {
    MovieWriter w;
    std::string why;
    ASSERT_TRUE(w.open(path, 64, 48, 30, &why)) << why;
    const auto frame = flat(64, 48, 0x00336699u);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(w.addFrame(frame.data(), 64, &why)) << why;
    // abandon closes the writer, so the finish below has nothing to complete and must fail without
    // touching the older file.
    w.abandon();
    EXPECT_FALSE(w.isOpen());
    EXPECT_FALSE(w.finish(&why));
  }
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "an older movie");
  EXPECT_EQ(entries(), std::vector<std::string>{"keep.mp4"});
}

TEST_F(MovieWriterTest, AFullDiskIsAReasonNotACrash) {
  // /dev/full takes the open and refuses every write: the failure shows
  // at some step (the container's first flush or seek) and says so.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  MovieWriter w;
  std::string why;
  bool ok = w.open("/dev/full", 64, 48, 30, &why);
  const auto frame = flat(64, 48, 0x00808080u);
  // Stops at the first failing step, so why holds that step's reason. Up to sixty frames give
  // buffered output a chance to reach the device before finish.
  for (int i = 0; ok && i < 60; ++i) ok = w.addFrame(frame.data(), 64, &why);
  if (ok) ok = w.finish(&why);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(w.isOpen());
}

}  // namespace
}  // namespace tumbits
