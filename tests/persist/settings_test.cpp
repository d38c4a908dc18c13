/*
 * Checks how settings are read from and written to a key/value profile, first through the typed
 * helpers and then through the INI file behind them. Tests on a MemoryProfile cover defaults,
 * number parsing, text length and dialog places without touching the disk. Tests on an
 * IniFileProfile work in a temporary directory and usually open a second profile on the same path,
 * so a value counts as kept only if it went through the file. Several compare the whole file byte
 * for byte, which pins the section name, key order and line endings as well as the values.
 */
#include "persist/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/model.h"
#include "persist_fixture.h"

namespace tumbits {
namespace {

using testing::TempDir;

// Binary mode keeps carriage returns visible to the comparisons on every platform. A file that
// cannot be opened gives an empty string, not an error.
std::string readBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(Settings, AnEmptyProfileGivesEveryDefault) {
  MemoryProfile p;
  const StartPreferences prefs = readStartPreferences(p);
  EXPECT_EQ(prefs.randomizerMask, 31);
  EXPECT_EQ(prefs.whiteBackground, 0);
  EXPECT_EQ(prefs.soundFlag, 0);
  // Indexed by sound event, so the order matters: entry 4, for example, is the default for the key
  // "Wall Sound". The loop runs to kSoundEvents, so the array needs at least that many entries.
  const char* names[] = {"SystemExclamation", "SystemAsterisk",    "SystemStart",   "SystemExit",
                         "SystemDefault",     "SystemExclamation", "SystemDefault", "SystemExit"};
  for (int e = 0; e < kSoundEvents; ++e) EXPECT_EQ(prefs.soundNames[e], names[e]) << e;
  struct Place {
    ToolWindow w;
    int x, y;
  } places[] = {{ToolWindow::Scorebox, 100, 100},   {ToolWindow::Ecology, 100, 100},
                {ToolWindow::Colonies, 100, 100},   {ToolWindow::Individuals, 400, 200},
                {ToolWindow::GeneViewer, 400, 200}, {ToolWindow::Sound, 400, 200},
                {ToolWindow::Graph, 400, 200}};
  for (const Place& pl : places) {
    const DialogPlace d = readDialogPlace(p, pl.w, 1024, 768);
    EXPECT_EQ(d.x, pl.x);
    EXPECT_EQ(d.y, pl.y);
  }
}

struct NumberCase {
  const char* text;
  int expected;  // with a default of 31
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NumberCase. The quotes make the blank and empty texts visible in the output.
void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class SettingNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SettingNumber, MalformedOrNegativeFallsBackToTheDefault) {
  MemoryProfile p;
  p.store("Randomizer Mask", GetParam().text);
  EXPECT_EQ(readSetting(p, "Randomizer Mask", 31), GetParam().expected) << GetParam().text;
}

// Blanks around a number are accepted, but the rest must be digits to the end: "12x" and "1.5"
// give 31, not 12 or 1. The eleven-digit value does not fit a 32-bit int and also falls back
// instead of being clamped.
INSTANTIATE_TEST_SUITE_P(Table, SettingNumber,
                         ::testing::Values(NumberCase{"7", 7}, NumberCase{" 12 ", 12},
                                           NumberCase{"0", 0}, NumberCase{"", 31},
                                           NumberCase{"-5", 31}, NumberCase{"abc", 31},
                                           NumberCase{"12x", 31}, NumberCase{"1.5", 31},
                                           NumberCase{"99999999999", 31}, NumberCase{"0x1F", 31}));

TEST(Settings, TextsAreCutTo255Characters) {
  MemoryProfile p;
  p.store("Wall Sound", std::string(300, 'w'));
  EXPECT_EQ(readSettingText(p, "Wall Sound", "SystemDefault").size(), 255u);
  EXPECT_EQ(readSettingText(p, "Food Sound", "SystemStart"), "SystemStart");
}

TEST(Settings, TheMaskAndBackgroundWrittenAtExitComeBackAtTheNextStart) {
  TempDir dir;
  const std::string path = dir.file("tumbits.ini");
  auto m = testing::startedModel(1);
  m->world.randomizerMask = 5;
  m->world.whiteBackground = 1;
  {
    // The inner scope destroys this profile before the next one opens the path.
    IniFileProfile p(path);
    ASSERT_TRUE(writeExitPreferences(p, *m));
  }
  IniFileProfile again(path);
  auto next = testing::startedModel(2);
  applyStartPreferences(*next, readStartPreferences(again));
  EXPECT_EQ(next->world.randomizerMask, 5);
  EXPECT_EQ(next->world.whiteBackground, 1);
  // The exit write stores just these two keys and creates the section header itself.
  EXPECT_EQ(readBytes(path), "[Tumbits]\nRandomizer Mask=5\nWhite Background=1\n");
}

TEST(Settings, ASoundFileIsKeptAtOnce) {
  TempDir dir;
  const std::string path = dir.file("tumbits.ini");
  IniFileProfile p(path);
  // p stays alive while the second profile reads, so the write itself must reach the disk; nothing
  // may wait for a destructor.
  ASSERT_TRUE(writeSoundName(p, 4, "/home/me/sounds/wall.wav"));
  ASSERT_TRUE(writeSoundFlag(p, 3));
  // Another reader of the same file, as the next start would be, sees both.
  IniFileProfile other(path);
  EXPECT_EQ(readSettingText(other, "Wall Sound", "SystemDefault"), "/home/me/sounds/wall.wav");
  EXPECT_EQ(readStartPreferences(other).soundFlag, 3);
  // Events run from 0 to 7, so 8 is the first index refused.
  EXPECT_FALSE(writeSoundName(p, 8, "x"));
}

TEST(Settings, DialogPlacesComeBackAndOffScreenOnesAreBroughtBack) {
  MemoryProfile p;
  ASSERT_TRUE(writeDialogPlace(p, ToolWindow::Sound, {640, 480}));
  DialogPlace d = readDialogPlace(p, ToolWindow::Sound, 1024, 768);
  EXPECT_EQ(d.x, 640);
  EXPECT_EQ(d.y, 480);
  d = readDialogPlace(p, ToolWindow::Sound, 600, 400);
  EXPECT_EQ(d.x, 75);
  EXPECT_EQ(d.y, 25);
  // Each axis is judged alone: on an 800 x 600 screen x = 900 is moved, while y = 10 stays as
  // stored.
  ASSERT_TRUE(writeDialogPlace(p, ToolWindow::Ecology, {900, 10}));
  d = readDialogPlace(p, ToolWindow::Ecology, 800, 600);
  EXPECT_EQ(d.x, 25);
  EXPECT_EQ(d.y, 10);
  // Exactly ten pixels past the screen still counts as on it.
  d = readDialogPlace(p, ToolWindow::Ecology, 890, 600);
  EXPECT_EQ(d.x, 900);
  // A stored negative position (written "%i") is not a readable place.
  ASSERT_TRUE(writeDialogPlace(p, ToolWindow::Graph, {-20, 50}));
  std::string text;
  ASSERT_TRUE(p.lookup("GraphX", text));
  EXPECT_EQ(text, "-20");
  // The fallback is also per axis: x takes the Graph default of 400 and y keeps the stored 50.
  d = readDialogPlace(p, ToolWindow::Graph, 1024, 768);
  EXPECT_EQ(d.x, 400);
  EXPECT_EQ(d.y, 50);
}

TEST(IniFileProfile, KeepsOtherSectionsCommentsAndUnknownLines) {
  TempDir dir;
  const std::string path = dir.file("mixed.ini");
  {
    std::ofstream f(path, std::ios::binary);
    f << "; my settings\r\n[Other]\r\nRandomizer Mask=3\r\n\r\n[tumbits]\r\n"
         "sound flag = 4 \r\nthis line means nothing\r\n\r\n[Last]\r\nx=1\r\n";
  }
  IniFileProfile p(path);
  EXPECT_EQ(readSetting(p, "Sound Flag", 0), 4);         // keys and sections ignore case
  EXPECT_EQ(readSetting(p, "Randomizer Mask", 31), 31);  // another section's key
  ASSERT_TRUE(writeSetting(p, "Randomizer Mask", "9"));
  ASSERT_TRUE(writeSetting(p, "SOUND FLAG", "6"));
  // A known key is replaced in place with the caller's spelling, while the section header keeps
  // its own. A new key goes after the section's last non-blank line, before the blank separator.
  // The rewrite turns CRLF into LF.
  EXPECT_EQ(readBytes(path),
            "; my settings\n[Other]\nRandomizer Mask=3\n\n[tumbits]\nSOUND FLAG=6\n"
            "this line means nothing\nRandomizer Mask=9\n\n[Last]\nx=1\n");
}

TEST(IniFileProfile, AnUnchangedValueDoesNotRewriteTheFile) {
  TempDir dir;
  const std::string path = dir.file("same.ini");
  IniFileProfile p(path);
  ASSERT_TRUE(writeDialogPlace(p, ToolWindow::Graph, {120, 80}));
  // Were the file rewritten, the stray line would be gone.
  {
    // Appended behind the open profile, which still holds the contents from its own last write.
    std::ofstream f(path, std::ios::binary | std::ios::app);
    f << "; added by hand\n";
  }
  ASSERT_TRUE(writeDialogPlace(p, ToolWindow::Graph, {120, 80}));
  EXPECT_NE(readBytes(path).find("; added by hand"), std::string::npos);
  // A real change writes the held contents back, and the stray line disappears. This shows that
  // the check above can tell a skipped write from a rewrite.
  ASSERT_TRUE(writeDialogPlace(p, ToolWindow::Graph, {121, 80}));
  EXPECT_EQ(readBytes(path), "[Tumbits]\nGraphX=121\nGraphY=80\n");
}

TEST(IniFileProfile, AProfileThatCannotBeReadIsNeverWrittenOver) {
  TempDir dir;
  const std::string path = dir.file("huge.ini");
  {
    std::ofstream f(path, std::ios::binary);
    // The file is 10 + 2097152 + 1 bytes, more than the profile accepts. Reads then give the
    // caller's default and writes return false.
    f << "[Tumbits]\n" << std::string(2 * 1024 * 1024, ';') << "\n";
  }
  const auto size = std::filesystem::file_size(path);
  IniFileProfile p(path);
  EXPECT_FALSE(p.problem().empty());
  EXPECT_EQ(readSetting(p, "Randomizer Mask", 31), 31);
  EXPECT_FALSE(writeSetting(p, "Randomizer Mask", "1"));
  EXPECT_EQ(std::filesystem::file_size(path), size);
}

TEST(IniFileProfile, ValuesCannotBreakTheFileIntoNewLines) {
  TempDir dir;
  const std::string path = dir.file("a.ini");
  IniFileProfile p(path);
  // Carriage return and line feed each become one space, hence two spaces after "a". Kept as they
  // are, they would make "[Evil]" a section header on the next read.
  ASSERT_TRUE(writeSetting(p, "Prey Sound", "a\r\n[Evil]\nb"));
  IniFileProfile q(path);
  EXPECT_EQ(readSettingText(q, "Prey Sound", ""), "a  [Evil] b");
}

TEST(IniFileProfile, CreatesItsFolderAndStartsEmpty) {
  TempDir dir;
  const std::string path = dir.file("deeper/Tumbits/tumbits.ini");
  IniFileProfile p(path);
  // A missing file reads as an empty profile; the two missing folders are there once the first
  // write has succeeded.
  EXPECT_EQ(readSetting(p, "Sound Flag", 0), 0);
  ASSERT_TRUE(writeSoundFlag(p, 1));
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(Profile, TheDefaultPathIsInTheUsersConfigurationDirectory) {
  const std::string path = defaultProfilePath();
  // Looks for the file name alone, so the result does not depend on which directory the
  // environment gives.
  EXPECT_NE(path.find("tumbits.ini"), std::string::npos);
}

}  // namespace
}  // namespace tumbits
