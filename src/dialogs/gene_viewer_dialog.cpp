/*
 * Shows the genomes of three chosen Tumbits as colour strips and breeds into the third on demand.
 * The choices and the breeding method live in one static Memory, while genomes and colonies are
 * read from the model. Opening runs chooseOnOpen, then rebuild for each role, then showCaptions;
 * the Colony and Rank radios change one choice and repeat the last two steps. The strips are
 * cached images, so code that changes a slot or a genome must call rebuild before the repaint.
 */
#include "dialogs/gene_viewer_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/genome.h"
#include "core/model.h"
#include "dialogs/artwork.h"
#include "dialogs/colony_names.h"
#include "dialogs/control_tips.h"
#include "dialogs/dialog_text.h"
#include "genetics/lineage.h"
#include "genetics/operators.h"

namespace tumbits {
namespace {

constexpr int kStripTop[3] = {3, 38, 73};
constexpr int kStripHeight = 30;
constexpr int kColonyIds[3] = {606, 610, 602};
constexpr int kRankIds[3] = {605, 609, 601};
const char* const kRoleTitles[3] = {"Mother Tumbit", "Father Tumbit", "Child Tumbit"};
const char* const kStripLabels[3] = {"Mother", "Father", "Child"};
const char* const kRoleTips[3] = {
    ("The mother: the Tumbit selected when the viewer opened. Colony and Rank step through the "
     "members"),
    "The father: crossed with the mother by Crossover", "The child: the Tumbit DO IT breeds into"};

// A slot that is not a member also gives 0, the same as the first member, so this cannot serve as
// a membership test; isMember does that.
int placeOf(const Colony& c, uint8_t slot) {
  for (int k = 0; k < c.memberCount; ++k)
    if (c.members[k] == slot) return k;
  return 0;
}

bool isMember(const Colony& c, uint8_t slot) {
  for (int k = 0; k < c.memberCount; ++k)
    if (c.members[k] == slot) return true;
  return false;
}

}  // namespace

// Bytes left over after the last full triple are dropped: a length of 100 gives 33 pixels and byte
// 99 is not shown. The length is capped at kGenomeBytes first, and count may be null.
QImage genePicture(const uint8_t* genes, int length, int* count) {
  QImage img(800, 1, QImage::Format_RGB32);
  img.fill(Qt::white);
  const int n = std::min<int>(length, kGenomeBytes) / 3;
  for (int p = 0; p < n; ++p) {
    img.setPixel(p, 0, qRgb(genes[3 * p], genes[3 * p + 1], genes[3 * p + 2]));
  }
  if (count) *count = n;
  return img;
}

QImage genePicture(const Tumbit& t, int* count) {
  return genePicture(t.genome, t.genomeLength, count);
}

// The local static is built on first use and shared by every viewer, which is how choices outlast
// a dialog.
GeneViewerDialog::Memory& GeneViewerDialog::memory() {
  static Memory m;
  return m;
}

GeneViewerDialog::GeneViewerDialog(Model& m, QWidget* parent)
    : ToolDialog(m, ToolWindow::GeneViewer, parent) {
  setWindowTitle("Gene Viewer Dialog.  Timed Breeding is Paused.");
  // The dialog base units the picture geometry is measured in.
  bx_ = std::max(1, fontMetrics().averageCharWidth());
  by_ = std::max(1, fontMetrics().height());

  auto* layout = new QVBoxLayout(this);
  // The strips and icons are painted above the controls.
  layout->addSpacing(65 * by_ / 8 + 36);
  auto* roles = new QHBoxLayout;
  for (int r = 0; r < 3; ++r) {
    auto* box = new QGroupBox(kRoleTitles[r]);
    box->setToolTip(QString::fromLatin1(kRoleTips[r]));
    auto* v = new QVBoxLayout(box);
    colonyRadio_[r] = numbered(new QRadioButton, kColonyIds[r]);
    rankRadio_[r] = numbered(new QRadioButton, kRankIds[r]);
    for (QRadioButton* b : {colonyRadio_[r], rankRadio_[r]}) {
      // These radios step through the choices: they stay checked.
      b->setAutoExclusive(false);
      b->setChecked(true);
      v->addWidget(b);
    }
    const auto role = static_cast<Role>(r);
    connect(colonyRadio_[r], &QRadioButton::clicked, this, [this, role] { nextColony(role); });
    connect(rankRadio_[r], &QRadioButton::clicked, this, [this, role] { nextRank(role); });
    roles->addWidget(box);
  }
  layout->addLayout(roles);

  auto* methods = new QGroupBox("Breeding Method");
  auto* grid = new QGridLayout(methods);
  const struct {
    int id;
    const char* text;
  } kMethods[] = {{kZapChild, "Zap Child Tumbit"},
                  {kCrossover, "Crossover Mother and Father to Child"},
                  {kTranspose, "Transpose Child"},
                  {kMutateChild, "Mutate Child"},
                  {kCloneMother, "Clone Mother to Child"}};
  int i = 0;
  for (const auto& meth : kMethods) {
    auto* b = numbered(new QRadioButton(meth.text), meth.id);
    b->setChecked(meth.id == memory().method);
    // The lambda needs its own copy of the id, because it runs long after this loop and its table
    // have gone.
    const int id = meth.id;
    connect(b, &QRadioButton::clicked, this, [id] { memory().method = id; });
    grid->addWidget(b, i / 2, i % 2);
    ++i;
  }
  layout->addWidget(methods);

  auto* buttons = new QHBoxLayout;
  auto* doIt = numbered(new QPushButton("&DO IT!"), 2);
  auto* exit = numbered(new QPushButton("E&XIT"), 1);
  // With auto-default on, Enter elsewhere in the dialog could press this button and breed unasked.
  doIt->setAutoDefault(false);
  exit->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(doIt);
  buttons->addWidget(exit);
  layout->addLayout(buttons);
  doIt->setToolTip("Breed the child now by the checked method");
  exit->setToolTip("Close the Gene Viewer (timed breeding goes on)");
  connect(doIt, &QPushButton::clicked, this, &GeneViewerDialog::breed);
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(640);
  reinitialise();
  explainControls(this);
}

// The mother is taken afresh from the selection; the father becomes the first other member of her
// colony and the child the first member that is neither. With members 4, 7, 9 and 7 selected, the
// father is 4 and the child 9. In a smaller colony the remembered slots stay.
void GeneViewerDialog::chooseOnOpen() {
  Model& m = model();
  Memory& mem = memory();
  Choice& mother = mem.roles[Mother];
  mother.slot = m.world.selectedTumbit;
  const Tumbit& mt = m.tumbits[mother.slot];
  mother.colony = mt.colony < kColonies ? mt.colony : 0;
  const Colony& col = m.colonies[mother.colony];
  mother.place = static_cast<uint8_t>(placeOf(col, mother.slot));
  if (col.memberCount >= 2) {
    for (int k = 0; k < col.memberCount; ++k) {
      if (col.members[k] != mother.slot) {
        mem.roles[Father].slot = col.members[k];
        break;
      }
    }
  }
  if (col.memberCount >= 3) {
    for (int k = 0; k < col.memberCount; ++k) {
      const uint8_t s = col.members[k];
      if (s != mother.slot && s != mem.roles[Father].slot) {
        mem.roles[Child].slot = s;
        break;
      }
    }
  }
  // A remembered slot may have changed colony or rank since, so both are looked up again from the
  // slot.
  for (Role r : {Father, Child}) {
    Choice& c = mem.roles[r];
    const Tumbit& t = m.tumbits[c.slot];
    if (t.colony < kColonies) {
      c.colony = t.colony;
      c.place = static_cast<uint8_t>(placeOf(m.colonies[c.colony], c.slot));
    }
  }
  // Must come last: placeOf gave 0 for any slot that is no member, and this step replaces such
  // choices.
  keepToMembers();
}

bool GeneViewerDialog::keepToMembers() {
  // A choice kept from an earlier opening (or the selected slot) may have
  // left the world since: its colony emptied or the slot went inactive. It
  // would show an empty colony as a parent and breed into a slot that takes
  // no part in the run. Such a choice moves to its colony's first member,
  // or to the first member of the next colony that has one.
  const Model& m = model();
  bool moved = false;
  for (Choice& c : memory().roles) {
    const int colony = c.colony < kColonies ? c.colony : 0;
    // A choice that is still a member keeps its slot, but its place is refreshed because the
    // member list may have shifted.
    if (isMember(m.colonies[colony], c.slot)) {
      c.colony = static_cast<uint8_t>(colony);
      c.place = static_cast<uint8_t>(placeOf(m.colonies[colony], c.slot));
      continue;
    }
    // Starts with the choice's own colony (k = 0) and wraps round. If every colony is empty, the
    // choice stays as it was and does not count as moved.
    for (int k = 0; k < kColonies; ++k) {
      const int next = (colony + k) % kColonies;
      if (m.colonies[next].memberCount == 0) continue;
      c.colony = static_cast<uint8_t>(next);
      c.place = 0;
      c.slot = m.colonies[next].members[0];
      moved = true;
      break;
    }
  }
  return moved;
}

void GeneViewerDialog::reinitialise() {
  chooseOnOpen();
  for (int r = 0; r < 3; ++r) rebuild(static_cast<Role>(r));
  showCaptions();
  update();
}

void GeneViewerDialog::showCaptions() {
  for (int r = 0; r < 3; ++r) {
    colonyRadio_[r]->setText(colonyCaption(memory().roles[r].colony));
    showLabelledValue(rankRadio_[r], "Rank", memory().roles[r].place + 1);
    // A click on a checked radio that is not exclusive unchecks it, so the mark is put back here.
    colonyRadio_[r]->setChecked(true);
    rankRadio_[r]->setChecked(true);
  }
}

void GeneViewerDialog::rebuild(Role r) {
  pictures_[r] = genePicture(model().tumbits[memory().roles[r].slot], &counts_[r]);
}

void GeneViewerDialog::nextRank(Role r) {
  Choice& c = memory().roles[r];
  const Colony& col = model().colonies[c.colony];
  if (col.memberCount == 0) return;
  // With three members, place 2 becomes 3 and wraps to 0. The test also catches a place left
  // beyond the end of a colony that has shrunk.
  c.place = static_cast<uint8_t>(c.place + 1);
  if (c.place >= col.memberCount) c.place = 0;
  c.slot = col.members[c.place];
  rebuild(r);
  showCaptions();
  update();
}

void GeneViewerDialog::nextColony(Role r) {
  Choice& c = memory().roles[r];
  int colony = c.colony;
  // From colony 1 the order is 2, 0, 1, so a lone populated colony leads back to itself at its
  // first member. If all three are empty, the check below leaves the choice alone.
  for (int k = 0; k < 3; ++k) {
    colony = (colony + 1) % 3;
    if (model().colonies[colony].memberCount > 0) break;
  }
  if (model().colonies[colony].memberCount == 0) return;
  c.colony = static_cast<uint8_t>(colony);
  c.place = 0;
  c.slot = model().colonies[colony].members[0];
  rebuild(r);
  showCaptions();
  update();
}

void GeneViewerDialog::breed() {
  Model& m = model();
  if (m.world.population == 0) return;
  // Being a reference, this also sees the slots that keepToMembers moves below.
  const Memory& mem = memory();
  // The world may have changed under the open viewer.
  if (keepToMembers()) {
    for (int r = 0; r < 3; ++r) rebuild(static_cast<Role>(r));
    showCaptions();
  }
  Tumbit& mother = m.tumbits[mem.roles[Mother].slot];
  Tumbit& father = m.tumbits[mem.roles[Father].slot];
  Tumbit& child = m.tumbits[mem.roles[Child].slot];
  // The named object lives until breed returns, so it spans all the operator calls below.
  const LineageScope origin(m, LineageOrigin::Viewer);
  switch (mem.method) {
    case kZapChild:
      randomizeGenes(m, child);
      noteLineageChange(m, child, LineageOperator::Zap);
      break;
    case kCrossover:
      mate(m, mother, father, child);
      break;
    case kTranspose:
      transpose(m, child);
      break;
    case kMutateChild: {
      // The rate follows the child's own colony, not the parents'; a colony number out of range
      // counts as level 0 instead of indexing the array.
      const uint8_t level = child.colony < kColonies ? m.colonies[child.colony].mutating : 0;
      mutate(m, child, mutationRate(level));
      break;
    }
    case kCloneMother:
      // Mother and child may be the same slot; the copy is then skipped, though express still
      // runs.
      if (&mother != &child) clone(m, mother, child);
      break;
    default:
      break;
  }
  express(m, child);
  for (int r = 0; r < 3; ++r) {
    // Roles can share a slot: if father and child are both slot 5, both strips must show the new
    // genome.
    if (mem.roles[r].slot == child.slot) rebuild(static_cast<Role>(r));
  }
  update();
}

QRect GeneViewerDialog::stripRect(Role r) const {
  return QRect(3, kStripTop[r], std::max(1, width() - 7), kStripHeight);
}

// Converts dialog units, a quarter of the character width across and an eighth of its height down.
// With bx_ 8 and by_ 16, the icons start at x 12, 184 and 364, at y 130. The constructor reserves
// the same height plus 36, which holds the 32-pixel row.
QPoint GeneViewerDialog::iconPoint(Role r) const {
  const int y = 65 * by_ / 8;
  switch (r) {
    case Mother:
      return QPoint(6 * bx_ / 4, y);
    case Father:
      return QPoint(102 * bx_ / 4 - 20, y);
    default:
      return QPoint(207 * bx_ / 4 - 50, y);
  }
}

void GeneViewerDialog::paintEvent(QPaintEvent* e) {
  ToolDialog::paintEvent(e);
  QPainter p(this);
  p.fillRect(QRect(iconPoint(Mother), QSize(40, 32)), Qt::white);
  for (int r = 0; r < 3; ++r) {
    const auto role = static_cast<Role>(r);
    // Icons are read live from the model at each paint, unlike the cached strips.
    const Tumbit& t = model().tumbits[memory().roles[r].slot];
    const QImage& body = artwork::bodyPicture2d(t.iconIndex);
    p.drawImage(QRect(iconPoint(role), body.size() * 2), body);
    if (counts_[r] > 0) {
      // Only the drawn pixels are stretched over the strip, so short and long genomes fill the
      // same width. 200 pixels across 633 come out about three wide each.
      p.drawImage(stripRect(role), pictures_[r], QRect(0, 0, counts_[r], 1));
    }
    p.setPen(QColor(120, 120, 120));
    // drawRect reaches one pixel past the right and bottom, so moving just the top left corner
    // puts the frame outside the strip on all four sides.
    p.drawRect(stripRect(role).adjusted(-1, -1, 0, 0));
    // Which strip is whose, on a light patch at the strip's left end.
    const QRect strip = stripRect(role);
    const QString label = QString::fromLatin1(kStripLabels[r]);
    const QRect patch(strip.left() + 2, strip.top() + 2, fontMetrics().horizontalAdvance(label) + 6,
                      fontMetrics().height());
    p.fillRect(patch, QColor(255, 255, 255, 210));
    p.setPen(Qt::black);
    p.drawText(patch, Qt::AlignCenter, label);
  }
}

}  // namespace tumbits
