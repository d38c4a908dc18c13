/*
 * Builds the window where the user picks an event, gives it a sound file and switches groups of
 * sounds on or off. Clicking an event moves the selection, and the load button applies a path to
 * that selection in the engine, the tool tip and the settings. Check box clicks pass through the
 * sound_flag rules into the model's soundFlag, and the boxes are then redrawn from that byte, so
 * they hold no state of their own.
 */
#include "ui/sound_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/model.h"
#include "dialogs/control_tips.h"
#include "ui/sound_engine.h"

namespace tumbits {

namespace {
// Parallel to kBoxTexts. Id 115 belongs to the DONE button, so that slot holds 0 and boxes_[5]
// stays null; loops over the boxes have to skip it.
constexpr int kBoxIds[7] = {110, 111, 112, 113, 114, 0, 116};
const char* const kBoxTexts[7] = {"No Sounds",        "Eating Sounds",    "Breeding Sounds",
                                  "State Sounds",     "Direction Sounds", nullptr,
                                  "Allow WAV Stutter"};
}  // namespace

int& SoundDialog::rememberedEvent() {
  static int event = 0;
  return event;
}

SoundDialog::SoundDialog(Model& m, SoundEngine& sounds, QWidget* parent,
                         std::function<void(const QString&, const QString&)> writeSetting,
                         std::function<QString()> chooseFile)
    : ToolDialog(m, ToolWindow::Sound, parent),
      sounds_(sounds),
      writeSetting_(std::move(writeSetting)),
      chooseFile_(std::move(chooseFile)),
      selected_(rememberedEvent()) {
  setWindowTitle("Sound Dialog");
  auto* layout = new QVBoxLayout(this);

  auto* eventsBox = new QGroupBox("Event Sounds");
  auto* grid = new QGridLayout(eventsBox);
  for (int i = 0; i < SoundEngine::kEvents; ++i) {
    events_[i] = numbered(new QRadioButton(SoundEngine::eventName(i)), 101 + i);
    events_[i]->setToolTip(sounds_.soundName(i));
    grid->addWidget(events_[i], i / 2, i % 2);
    connect(events_[i], &QRadioButton::clicked, this, [this, i] {
      selected_ = i;
      rememberedEvent() = i;
    });
  }
  // setChecked does not emit clicked, so restoring the remembered choice does not run the handler
  // above. selected_ indexes events_ without a check and must stay within 0..7.
  events_[selected_]->setChecked(true);
  auto* load = numbered(new QPushButton("Load Sound File"), 109);
  grid->addWidget(load, 4, 0, 1, 2);
  connect(load, &QPushButton::clicked, this, &SoundDialog::loadSoundFile);
  layout->addWidget(eventsBox);

  auto* flagsBox = new QGroupBox("Sounds On");
  auto* flags = new QVBoxLayout(flagsBox);
  for (int k = 0; k < 7; ++k) {
    if (kBoxIds[k] == 0) continue;
    const int id = kBoxIds[k];
    boxes_[k] = numbered(new QCheckBox(kBoxTexts[k]), id);
    flags->addWidget(boxes_[k]);
    connect(boxes_[k], &QCheckBox::clicked, this, [this, id] { clickFlag(id); });
  }
  layout->addWidget(flagsBox);

  auto* done = numbered(new QPushButton("&DONE!"), 115);
  layout->addWidget(done);
  connect(done, &QPushButton::clicked, this, &QDialog::close);
  showFlags();
  // Narrower than this, window managers cut the caption to "Soun... ialog".
  setMinimumWidth(240);
  explainControls(this);
}

void SoundDialog::showFlags() {
  const uint8_t flag = model().world.soundFlag;
  for (int k = 0; k < 7; ++k) {
    if (boxes_[k]) boxes_[k]->setChecked(sound_flag::shownChecked(flag, kBoxIds[k]));
  }
}

// Qt has already toggled the box when this runs, so showFlags puts back what the flag says.
// Clicking No Sounds while it is checked changes no bit, and the box is checked again.
void SoundDialog::clickFlag(int id) {
  uint8_t& flag = model().world.soundFlag;
  flag = sound_flag::afterClick(flag, id);
  showFlags();
  if (writeSetting_) writeSetting_("Sound Flag", QString::number(flag));
}

void SoundDialog::loadSoundFile() {
  QString path;
  if (chooseFile_) {
    path = chooseFile_();
  } else {
    QFileDialog dialog(this, "Load Sound File");
    // Shown as "Sound Files (*.WAV)"; either case is listed.
    dialog.setNameFilters({"Sound Files (*.WAV) (*.WAV *.wav)", "All Files (*.*) (*)"});
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setDefaultSuffix("WAV");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile("*.wav");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().first();
  }
  // Cancelling gives an empty path. A path over 255 characters is refused here because
  // setSoundName would cut it, and the engine would then hold a different name from the tool tip
  // and the setting.
  if (path.isEmpty() || path.size() > SoundEngine::kMaxNameLength) return;
  sounds_.setSoundName(selected_, path);
  events_[selected_]->setToolTip(path);
  if (writeSetting_) writeSetting_(SoundEngine::profileKey(selected_), path);
}

}  // namespace tumbits
