#pragma once
// The Sound dialog: which event sound is being chosen, the WAV file for it,
// and the groups of sounds that are on (soundFlag).

#include <functional>

#include "dialogs/tool_dialog.h"
#include "ui/sound_flag.h"

class QRadioButton;
class QCheckBox;

namespace tumbits {

class SoundEngine;

class SoundDialog : public ToolDialog {
  Q_OBJECT
 public:
  // writeSetting stores a profile key (the flag, a sound file's path);
  // chooseFile asks for a WAV file and returns its path, or empty.
  SoundDialog(Model& m, SoundEngine& sounds, QWidget* parent,
              std::function<void(const QString&, const QString&)> writeSetting,
              std::function<QString()> chooseFile = {});

  int selectedEvent() const { return selected_; }
  void reinitialise() override { showFlags(); }
  // The dialog's own choice survives closing: the main window keeps it.
  static int& rememberedEvent();

 private:
  void clickFlag(int id);
  void loadSoundFile();
  void showFlags();

  SoundEngine& sounds_;
  std::function<void(const QString&, const QString&)> writeSetting_;
  std::function<QString()> chooseFile_;
  QRadioButton* events_[8] = {};
  QCheckBox* boxes_[7] = {};  // 110..116 without 115
  int selected_ = 0;
};

}  // namespace tumbits
