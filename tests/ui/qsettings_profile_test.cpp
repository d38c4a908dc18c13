/*
 * Stores settings through one profile object and reads them back through another on the same ini
 * file, then gives readSetting a damaged file and expects the caller's defaults.
 */
#include "ui/qsettings_profile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "persist/settings.h"

namespace tumbits {
namespace {

TEST(QSettingsProfile, KeepsValuesAcrossInstancesInTheTumbitsSection) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tumbits.ini");
  {
    // The block destroys p before the path is opened again, so the values read below must come
    // from the file.
    QSettingsProfile p(path);
    std::string text;
    EXPECT_FALSE(p.lookup("Sound Flag", text));
    EXPECT_TRUE(p.store("Sound Flag", "3"));
    EXPECT_TRUE(p.store("Wall Sound", "/home/me/wall one.wav"));
  }
  QSettingsProfile again(path);
  std::string text;
  ASSERT_TRUE(again.lookup("Sound Flag", text));
  EXPECT_EQ(text, "3");
  ASSERT_TRUE(again.lookup("Wall Sound", text));
  EXPECT_EQ(text, "/home/me/wall one.wav");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("[Tumbits]"));
}

TEST(QSettingsProfile, ABrokenFileGivesTheDefaults) {
  QTemporaryDir dir;
  const QString path = dir.filePath("broken.ini");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Tumbits\n\x01\x02 garbage = = =\nRandomizer Mask=-5\nScoreX=abc\n");
  // Closed first so that the buffered bytes are in the file when the profile opens it.
  f.close();
  QSettingsProfile p(path);
  EXPECT_EQ(readSetting(p, "Randomizer Mask", 31), 31);
  EXPECT_EQ(readSetting(p, "ScoreX", 100), 100);
}

}  // namespace
}  // namespace tumbits
