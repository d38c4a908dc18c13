/*
 * Clicks the buttons of a SoundDialog found by their numeric object names, and checks the places a
 * click reaches: the model's sound flag, the write callback and the engine's sound names. Both
 * callbacks are lambdas, so the test sees each key and value written, and a load gets a fixed path
 * without a file chooser.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>

#include "core/model.h"
#include "ui/sound_dialog.h"
#include "ui/sound_engine.h"

namespace tumbits {
namespace {

TEST(SoundDialog, ChecksFlagsAndWritesProfile) {
  Model m;
  SoundEngine engine;
  QStringList written;
  SoundDialog d(
      m, engine, nullptr, [&](const QString& k, const QString& v) { written << k + "=" + v; },
      [] { return QString("/tmp/wall.wav"); });
  auto* state = d.findChild<QCheckBox*>("113");
  auto* direction = d.findChild<QCheckBox*>("114");
  auto* none = d.findChild<QCheckBox*>("110");
  ASSERT_TRUE(state && direction && none);
  EXPECT_TRUE(none->isChecked());
  direction->click();
  EXPECT_EQ(m.world.soundFlag, 8);
  // The two flags exclude each other, so with 8 set this click leaves 4, not 12.
  state->click();
  EXPECT_EQ(m.world.soundFlag, 4);
  EXPECT_FALSE(direction->isChecked());
  EXPECT_EQ(written.last(), "Sound Flag=4");

  // The loaded file goes to the event picked last, so 105 must be clicked before 109.
  d.findChild<QAbstractButton*>("105")->click();  // Wall
  d.findChild<QAbstractButton*>("109")->click();  // Load Sound File
  EXPECT_EQ(written.last(), "Wall Sound=/tmp/wall.wav");
  EXPECT_EQ(engine.soundName(4), "/tmp/wall.wav");
}

TEST(SoundDialog, EveryButtonCarriesItsOwnTip) {
  Model m;
  SoundEngine engine;
  SoundDialog d(
      m, engine, nullptr, [](const QString&, const QString&) {}, [] { return QString(); });
  const auto buttons = d.findChildren<QAbstractButton*>();
  // Stops here if too few buttons are found, since the loop below would pass on an empty list.
  ASSERT_GE(buttons.size(), 14);  // eight events, Load, six flags, DONE!
  for (const QAbstractButton* b : buttons) {
    EXPECT_FALSE(b->toolTip().isEmpty())
        << b->objectName().toStdString() << " \"" << b->text().toStdString() << "\"";
  }
  // A flag's tip says what it does, not only what its group is.
  EXPECT_NE(d.findChild<QAbstractButton*>("113")->toolTip(),
            d.findChild<QAbstractButton*>("114")->toolTip());
}

}  // namespace
}  // namespace tumbits
