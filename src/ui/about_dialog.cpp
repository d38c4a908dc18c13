/*
 * Builds the modal credits box and runs its picture from a repeating timer. Each tick steps a
 * counter shared by all boxes, keeps the resulting frame in shown_ and requests a repaint, and
 * paintEvent draws that frame. Closing goes through done, which stops timer and sound and resets
 * the counter for the next box.
 */
#include "ui/about_dialog.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/artwork.h"
#include "ui/bitmap_drawing.h"
#include "ui/sound_engine.h"

namespace tumbits {

int& AboutDialog::frameCounter() {
  static int counter = 0;
  return counter;
}

// Counter values 0, 1 and 2 show themselves and step on; 3 shows frame 1 and wraps to 0. Three
// pictures thus swing 0, 1, 2, 1, 0, 1, 2, 1.
int AboutDialog::advanceFrame(int& counter) {
  if (counter < 3) return counter++;
  counter = 0;
  return 1;
}

AboutDialog::AboutDialog(SoundEngine* sounds, QWidget* parent)
    : QDialog(parent), sounds_(sounds), timer_(new QTimer(this)) {
  setWindowTitle("About Dialog.  Tumbits is Paused.");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  // Room for the 72 x 72 picture at the top-left corner.
  layout->addSpacing(80);
  auto* title = new QLabel("<b>Tumbits</b><br>an artificial-life laboratory<br>Version 1.01");
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);
  auto* credits = new QLabel(
      "Turmites, boids, wolves, beavers, dogs and owls<br>"
      "evolving in three colonies, with a cellular automaton<br>"
      "for their environment.");
  credits->setAlignment(Qt::AlignCenter);
  layout->addWidget(credits);
  auto* exit = new QPushButton("E&XIT");
  exit->setObjectName("103");
  exit->setDefault(true);
  layout->addWidget(exit, 0, Qt::AlignCenter);
  connect(exit, &QPushButton::clicked, this, &QDialog::accept);
  setMinimumWidth(320);

  if (sounds_) sounds_->playSoundName("tada.wav", true);
  connect(timer_, &QTimer::timeout, this, &AboutDialog::tick);
  timer_->start(kFramePeriodMs);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::tick() {
  shown_ = advanceFrame(frameCounter());
  update(QRect(0, 0, 72, 72));
}

void AboutDialog::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  // shown_ stays at -1 until the first tick, so no picture is drawn before then.
  if (shown_ >= 0) drawBitmap(*this, artwork::aboutFrame(shown_), 0, 0);
}

void AboutDialog::done(int result) {
  timer_->stop();
  frameCounter() = 3;
  if (sounds_) sounds_->stopSound();
  QDialog::done(result);
}

}  // namespace tumbits
