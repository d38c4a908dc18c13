#pragma once
// The Gene Viewer: the genomes of a mother, a father and a child as colour
// strips with their body icons; the child is bred by hand.

#include <QImage>
#include <cstdint>

#include "dialogs/tool_dialog.h"

class QRadioButton;

namespace tumbits {

struct Tumbit;

// A genome as 800 x 1 pixels, white where nothing is drawn: pixel p takes
// its red, green and blue from gene bytes 3p, 3p + 1, 3p + 2. count gets the
// number of pixels drawn, genomeLength / 3.
QImage genePicture(const Tumbit& t, int* count);
// The same of any gene bytes.
QImage genePicture(const uint8_t* genes, int length, int* count);

class GeneViewerDialog : public ToolDialog {
  Q_OBJECT
 public:
  enum Role { Mother = 0, Father = 1, Child = 2 };
  // Method radios, by control number.
  static constexpr int kZapChild = 613;
  static constexpr int kCrossover = 614;
  static constexpr int kTranspose = 666;
  static constexpr int kMutateChild = 615;
  static constexpr int kCloneMother = 616;

  // The choices survive the dialog's closing.
  struct Choice {
    uint8_t slot = 0;
    uint8_t colony = 0;
    uint8_t place = 0;
  };
  struct Memory {
    Choice roles[3];
    int method = kMutateChild;
  };
  static Memory& memory();

  GeneViewerDialog(Model& m, QWidget* parent);

  void reinitialise() override;
  const Choice& choice(Role r) const { return memory().roles[r]; }
  // The strip picture of a role, as painted.
  const QImage& strip(Role r) const { return pictures_[r]; }
  int stripPixels(Role r) const { return counts_[r]; }
  void breed();

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void chooseOnOpen();
  // Moves choices that are no longer members; true when one moved.
  bool keepToMembers();
  void nextRank(Role r);
  void nextColony(Role r);
  void rebuild(Role r);
  void showCaptions();
  QRect stripRect(Role r) const;
  QPoint iconPoint(Role r) const;

  QRadioButton* colonyRadio_[3] = {};
  QRadioButton* rankRadio_[3] = {};
  QImage pictures_[3];
  int counts_[3] = {};
  int bx_ = 8;
  int by_ = 16;
};

}  // namespace tumbits
