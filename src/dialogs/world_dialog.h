#pragma once
// The World dialog: populations, trail budgets, topology, dimensionality and
// furniture. Modal: the caller runs it with exec(), during which no cycle may
// run (the main window holds its cycle timers while it is open). Everything is
// edited on a working copy and written into the model only by "&DO IT!",
// after which changed() tells whether the world is to be cleared.
//
// After exec() the main window does its part: rebuildWorldBuffers, the CA
// follow-up when caMode is on, the menu check marks, and "&Clear Screen"
// when changed().

#include <QDialog>

#include <cstdint>

#include "core/limits.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

#include "commands/dialog_commands.h"

namespace tumbits {

struct Model;

class WorldDialog : public QDialog {
  Q_OBJECT
 public:
  WorldDialog(Model& m, QWidget* parent);

  const WorldCopy& workingCopy() const { return copy_; }
  // Set by "&DO IT!" when the world must be cleared afterwards.
  bool changed() const { return changed_; }

 signals:
  // "&DO IT!" switched between 2D and 3D.
  void dimensionalityChanged();

 public slots:
  // Applies the working copy and closes the dialog (accepted).
  void doIt();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  void load();
  void populationStep(int c, int delta);
  void trailStep(int c, int delta);
  void showPopulation(int c);
  // The opening display: "Permanent Trail" for unlimited or over-limit budgets.
  void showTrailsAsOpened();
  // After a step: the budgets as numbers (3D: all three lines).
  void showTrail3dNumbers();
  void showTrail2dNumber(int c);
  void furnitureClicked(int which);
  void setTopology(bool wrapped);
  void setDimensions(bool threeD);
  void showFurniture();

  Model& model_;
  WorldCopy copy_;
  bool changed_ = false;

  QLabel* populationLine_[kColonies] = {};
  QLabel* trailLine_[kColonies] = {};
  QRadioButton* wrappedRadio_ = nullptr;
  QRadioButton* walledRadio_ = nullptr;
  QRadioButton* flatRadio_ = nullptr;
  QRadioButton* solidRadio_ = nullptr;
  QCheckBox* furniture_[3] = {};  // food, poison, maze
};

}  // namespace tumbits
