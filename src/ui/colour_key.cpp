/*
 * Turns the run's current colours into a list of names, colours and meanings, and shows it as a
 * grid of swatches and labels. colourKeyEntries reads the model afresh on each call, and refill
 * rebuilds the grid from its result, at construction and again at each show. The dialog holds only
 * a reference to the model, so the model must outlive it.
 */
#include "ui/colour_key.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

#include "behaviour/stereo.h"
#include "behaviour/world_surface.h"
#include "core/model.h"

namespace tumbits {
namespace {

// Drops the top byte and pads to six digits, so 0x0000FF gives #0000FF and not #FF.
QString hex(uint32_t rgb) {
  return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

// The order of the pushes is the order of the rows on screen. The mixed rows depend on the
// colonies' members, so the number of entries can change between calls.
std::vector<ColourKeyEntry> colourKeyEntries(const Model& m) {
  const uint32_t* base = m.behaviour.baseColors;
  std::vector<ColourKeyEntry> out;
  out.push_back({"Background", base[kBackgroundIndex], "empty ground"});
  for (int c = 0; c < kColonies; ++c) {
    const QString name = QString::fromLatin1(kColonyNames[c]);
    out.push_back({name + " bright trail", base[kBrightIndex[c]],
                   "drawn by a " + name + " Tumbit in a bright pen state, and by flying kinds"});
    out.push_back({name + " dark trail", base[kDarkIndex[c]],
                   "drawn by a " + name + " Tumbit in a dark pen state"});
  }
  // A trail pixel drawn just after eating another colony's trail takes the
  // colour the colony keeps for that colony; read from a member, so the key
  // says what the run draws.
  for (int c = 0; c < kColonies; ++c) {
    const Colony& col = m.colonies[c];
    // An empty colony has no member to read the mix colours from, so it gets no mixed rows.
    if (col.memberCount == 0) continue;
    const Tumbit& t = m.tumbits[col.members[0]];
    const struct {
      uint8_t other;
      uint32_t rgb;
    } mixes[2] = {{t.otherColonyA, t.mixColourA}, {t.otherColonyB, t.mixColourB}};
    for (const auto& mix : mixes) {
      // other indexes kColonyNames below, so a value outside the colonies must be skipped here.
      if (mix.other >= kColonies) continue;
      out.push_back(
          {QStringLiteral("Mixed: %1 after %2")
               .arg(QLatin1String(kColonyNames[c]), QLatin1String(kColonyNames[mix.other])),
           mix.rgb,
           QStringLiteral("a %1 trail pixel drawn just after eating %2's trail")
               .arg(QLatin1String(kColonyNames[c]), QLatin1String(kColonyNames[mix.other]))});
    }
  }
  out.push_back({"Food", base[kFoodIndex], "the food patch (Controls, World, Furniture)"});
  out.push_back({"Poison", base[kPoisonIndex], "the poison patch"});
  out.push_back(
      {"Wall", base[kWallIndex], "the border of a walled world, the maze and the lens frame"});
  out.push_back({"Head", base[kHeadIndex], "the pixel a Tumbit stands on"});
  out.push_back(
      {"Left eye (stereo 3D)", m.world.redColour, "the left eye's picture in the stereo view"});
  out.push_back(
      {"Right eye (stereo 3D)", m.world.blueColour, "the right eye's picture in the stereo view"});
  // The spares are the table entries after the head colour, up to kBaseColours - 1.
  for (int i = kHeadIndex + 1; i < kBaseColours; ++i) {
    out.push_back(
        {QStringLiteral("Spare colour %1").arg(i), base[i], "drawn at random at start-up"});
  }
  return out;
}

ColourKey::ColourKey(const Model& m, QWidget* parent) : QDialog(parent), m_(m) {
  setWindowTitle(QStringLiteral("Colours"));
  setObjectName(QStringLiteral("colourKey"));
  auto* layout = new QVBoxLayout(this);
  auto* intro =
      new QLabel(QStringLiteral("What the colours on the world mean, as this run draws them."));
  intro->setWordWrap(true);
  layout->addWidget(intro);
  grid_ = new QGridLayout;
  grid_->setHorizontalSpacing(10);
  layout->addLayout(grid_);
  refill();
}

void ColourKey::showEvent(QShowEvent* e) {
  // The colours may have changed while the dialog was hidden, so the rows are rebuilt before it
  // appears.
  refill();
  QDialog::showEvent(e);
}

void ColourKey::refill() {
  while (QLayoutItem* item = grid_->takeAt(0)) {
    // Deleting a layout item does not delete its widget, so the label is deleted separately, and
    // first, while the item can still be asked for it.
    delete item->widget();
    delete item;
  }
  int row = 0;
  for (const ColourKeyEntry& e : colourKeyEntries(m_)) {
    QPixmap swatch(28, 16);
    swatch.fill(QColor::fromRgb(static_cast<QRgb>(e.rgb | 0xFF000000u)));
    auto* box = new QLabel;
    box->setPixmap(swatch);
    box->setFrameShape(QFrame::Box);
    box->setObjectName(QStringLiteral("swatch%1").arg(row));
    auto* name = new QLabel(e.name);
    name->setObjectName(QStringLiteral("name%1").arg(row));
    auto* meaning =
        new QLabel(e.meaning + QStringLiteral("  (") + hex(e.rgb) + QStringLiteral(")"));
    box->setToolTip(hex(e.rgb));
    grid_->addWidget(box, row, 0);
    grid_->addWidget(name, row, 1);
    grid_->addWidget(meaning, row, 2);
    ++row;
  }
}

}  // namespace tumbits
