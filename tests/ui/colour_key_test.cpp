// Help, Colours: the key follows the colour table the run draws with.
#include <QLabel>

#include <gtest/gtest.h>

#include <map>

#include "behaviour/world_surface.h"
#include "commands/command_ids.h"
#include "genetics/colony_setup.h"
#include "ui/colour_key.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

// A window opened with a fixed seed, and the key's entries looked up by name.
class ColourKeyTest : public WindowFixture {
 protected:
  void SetUp() override { openWindow(91); }
  // Built anew from the model on every call, so it shows the colonies and colours of that moment.
  // If two entries shared a name, the later one would win.
  std::map<QString, uint32_t> key() {
    std::map<QString, uint32_t> out;
    for (const ColourKeyEntry& e : colourKeyEntries(m())) out[e.name] = e.rgb;
    return out;
  }
};

TEST_F(ColourKeyTest, EveryNamedColourOfTheTableIsThere) {
  const auto k = key();
  // The expected colours are read from the model's own table, so the test checks which name
  // belongs to which slot and not the colours themselves.
  const uint32_t* base = m().behaviour.baseColors;
  EXPECT_EQ(k.at("Background"), base[0]);
  EXPECT_EQ(k.at("Food"), base[1]);
  EXPECT_EQ(k.at("Poison"), base[2]);
  EXPECT_EQ(k.at("Green bright trail"), base[3]);
  EXPECT_EQ(k.at("Green dark trail"), base[4]);
  EXPECT_EQ(k.at("Red bright trail"), base[5]);
  EXPECT_EQ(k.at("Red dark trail"), base[6]);
  EXPECT_EQ(k.at("Blue bright trail"), base[7]);
  EXPECT_EQ(k.at("Blue dark trail"), base[8]);
  EXPECT_EQ(k.at("Wall"), base[9]);
  EXPECT_EQ(k.at("Head"), base[10]);
  for (int i = 11; i < 16; ++i) EXPECT_EQ(k.at(QStringLiteral("Spare colour %1").arg(i)), base[i]);
  // Two colonies' trails mixed give the colour between theirs, whichever ate.
  EXPECT_EQ(k.at("Mixed: Green after Red"), 0xFFFF00u);
  EXPECT_EQ(k.at("Mixed: Red after Green"), 0xFFFF00u);
  EXPECT_EQ(k.at("Mixed: Green after Blue"), 0x00FFFFu);
  EXPECT_EQ(k.at("Mixed: Blue after Green"), 0x00FFFFu);
  EXPECT_EQ(k.at("Mixed: Red after Blue"), 0xFF00FFu);
  EXPECT_EQ(k.at("Mixed: Blue after Red"), 0xFF00FFu);
}

TEST_F(ColourKeyTest, TheOpenKeyFollowsTheWhiteBackground) {
  // Choosing black first gives the test a known background before the key opens.
  w().dispatch(cmd::kBlackBackground);
  w().dispatch(cmd::kColourKey);
  ASSERT_NE(w().colourKey(), nullptr);
  EXPECT_TRUE(w().colourKey()->isVisible());
  // Walks the rows name0, name1 and so on until one is missing. A name that is not found gives
  // QRgb(0), which has alpha 0 and so differs from the opaque qRgb(0, 0, 0): a missing row fails
  // even where black is expected.
  auto swatchOf = [&](const QString& name) {
    for (int row = 0;; ++row) {
      auto* n = w().colourKey()->findChild<QLabel*>(QStringLiteral("name%1").arg(row));
      if (n == nullptr) return QRgb(0);
      if (n->text() != name) continue;
      auto* s = w().colourKey()->findChild<QLabel*>(QStringLiteral("swatch%1").arg(row));
      return s->pixmap().toImage().pixel(5, 5);
    }
  };
  EXPECT_EQ(swatchOf("Background"), qRgb(0, 0, 0));
  EXPECT_EQ(swatchOf("Head"), qRgb(255, 255, 255));
  w().dispatch(cmd::kWhiteBackground);
  // The command is sent again while the key exists; the swatches read next must have the new
  // table's colours.
  w().dispatch(cmd::kColourKey);
  EXPECT_EQ(swatchOf("Background"), qRgb(255, 255, 255));
  EXPECT_EQ(swatchOf("Head"), qRgb(0, 0, 0));
  // An empty colony draws no mixed colours.
  uint8_t targets[3] = {0, 6, 6};
  setPopulations(m(), targets);
  // Only the colony named first must have members: with no Green, "Green after Red" goes while
  // "Red after Green" stays.
  EXPECT_EQ(key().count("Mixed: Green after Red"), 0u);
  EXPECT_EQ(key().count("Mixed: Red after Green"), 1u);
}

}  // namespace
}  // namespace tumbits
