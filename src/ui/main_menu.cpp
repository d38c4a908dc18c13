/*
 * Builds the menu bar's tree and turns a chosen item into a command number passed to the sink. The
 * constructor creates the items first, because key texts and radio groups look them up by id
 * afterwards. An id ties the parts together: it finds the action in actions_, and the mark the
 * program last set in marks_. When Qt toggles a chosen item, restoreMarks() puts the recorded
 * marks back before the sink runs, so the command's handler alone decides what changes. Other code
 * changes marks, greying and key texts through the same ids.
 */
#include "ui/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "commands/command_ids.h"
#include "ui/menu_help.h"

namespace tumbits {

// The bar becomes the QObject parent, so this object is deleted with it. The order inside matters:
// items, then key texts and groups, then the tooltip switch over the finished menus.
MainMenu::MainMenu(QMenuBar* bar, CommandSink sink) : QObject(bar), sink_(std::move(sink)) {
  using namespace cmd;

  QMenu* file = bar->addMenu("&File");
  popups_["&File"] = file;
  QMenu* open = addPopup(file, "&Open");
  add(open, kOpenExperiment, "Open &Experiment");
  add(open, kOpenParams, "Open &Params");
  add(open, kOpenIndividual, "Open &Individual");
  QMenu* save = addPopup(file, "&Save");
  add(save, kSaveExperiment, "Save &Experiment (200 K)");
  add(save, kSaveParams, "Save &Params (1 K)");
  add(save, kSaveIndividual, "Save &Individual (8 K)");
  add(save, kSaveLineage, "Save &Lineage...");
  QMenu* roll = addPopup(file, "&Randomize");
  add(roll, kRandomizeWorld, "&World Params");
  add(roll, kRandomizeTumbits, "&Tumbit Params");
  add(roll, kRandomizeGenes, "Tumbit &Genes");
  add(roll, kRandomizeEcology, "&Ecology Params");
  add(roll, kRandomizeColonies, "&Colony Params");
  add(roll, kRandomizePositions, "&Positions");
  add(roll, kRandomizeEverything, "E&verything");
  roll->addSeparator();
  // MainWindow marks one of these when its bit in randomizerMask is 0, so a mark means "keep". The
  // bits follow the window's own kMaskItems table, not the order shown here: Walls stands third in
  // the menu but is bit 4.
  QMenu* keep = addPopup(roll, "But &Don't Randomize:");
  add(keep, kKeepBodyIcons, "&Body Icons", true);
  add(keep, kKeepDimensionality, "&Dimensionality", true);
  add(keep, kKeepWalls, "&Walls", true);
  add(keep, kKeepTumbitType, "&Tumbit Type", true);
  add(keep, kKeepCas, "&CAs", true);
  file->addSeparator();
  add(file, kRecordMovie, "Record &Movie...");
  add(file, kStopRecording, "S&top Recording");
  file->addSeparator();
  add(file, kClearScreen, "&Clear Screen");
  file->addSeparator();
  add(file, kExit, "E&xit");

  QMenu* edit = bar->addMenu("&Edit");
  popups_["&Edit"] = edit;
  add(edit, kUndo, "&Undo");

  QMenu* controls = bar->addMenu("&Controls");
  popups_["&Controls"] = controls;
  add(controls, kWorldDialog, "&World...");
  add(controls, kEcologyDialog, "&Ecology...", true);
  add(controls, kColoniesDialog, "&Colonies...", true);
  add(controls, kIndividualsDialog, "&Individuals...", true);
  controls->addSeparator();
  QMenu* cas = addPopup(controls, "C&As");
  add(cas, kCaOn, "CA O&n", true);
  add(cas, kCaOff, "CA &Off", true);
  cas->addSeparator();
  static const char* const kRules[] = {"&Rug",         "&Life", "&Brain", "&Faders",
                                       "&Zhabotinsky", "&Melt", "&Vote"};
  // The position in kRules is the offset from kRuleFirst, so "&Brain" at r = 2 gets kRuleFirst +
  // 2. Reordering the names would attach them to other commands.
  for (int r = 0; r < 7; ++r) add(cas, kRuleFirst + r, kRules[r], true);
  add(cas, kRuleLast, "R&anch", true);
  cas->addSeparator();
  add(cas, kHighLambda, "&High Lambda", true);
  add(cas, kMediumLambda, "&Medium Lambda", true);
  add(cas, kLowLambda, "&Low Lambda", true);
  cas->addSeparator();
  static const char* const kPalettes[] = {"Standard", "Random", "Faders", "Melt"};
  // As with the rules, the array order fixes the command number of each palette.
  for (int p = 0; p < 4; ++p) add(cas, kPaletteFirst + p, kPalettes[p], true);
  cas->addSeparator();
  add(cas, kTumbitsOn, "&Tumbits On", true);
  add(cas, kCaWrap, "CA &Wrap", true);
  add(cas, kStretchableCa, "Str&etchable CA", true);
  cas->addSeparator();
  add(cas, kSeedCa, "&Seed the CA");
  add(cas, kBlankCa, "Blan&k the CA");
  add(cas, kResizeCaToWindow, "Resi&ze CA to Window");
  add(cas, kLessCells, "&Less Cells");
  add(cas, kMoreCells, "&More Cells");
  QMenu* keys = addPopup(controls, "&Keys");
  // The keys that change the world without a menu item of their own.
  const struct {
    char letter;
    const char* text;
  } kKeys[] = {{'B', "&Bodies On or Off for All"}, {'L', "Trail &Lines for All"},
               {'N', "Trail &Nodes for All"},      {'T', "Tumbit &Type for All"},
               {'O', "Stereo &View (3D)"},         {'S', "&Sounds On or Off"},
               {'D', "Lambda Rule, Seeded"}};
  for (const auto& k : kKeys) {
    // The id is derived from the letter: 'D' gives kCtrlKeyFirst + 3. The item must be added
    // before setKeyText(), which does nothing for an unknown id.
    add(keys, kCtrlKeyFirst + (k.letter - 'A'), k.text);
    setKeyText(kCtrlKeyFirst + (k.letter - 'A'), QStringLiteral("Ctrl+%1").arg(QChar(k.letter)));
  }
  QMenu* speed = addPopup(controls, "&Speed");
  add(speed, kSingleStep, "Single S&tep", true);
  add(speed, kSlow, "&Slow", true);
  add(speed, kFast, "&Fast", true);
  speed->addSeparator();
  add(speed, kRunPause, "&Pause", true);
  add(speed, kStepOnce, "Step &Once");

  QMenu* tools = bar->addMenu("&Tools");
  popups_["&Tools"] = tools;
  add(tools, kScorebox, "&Scorebox...", true);
  add(tools, kGraph, "&Graph...", true);
  add(tools, kGeneViewer, "Gene &Viewer...", true);
  add(tools, kLineage, "L&ineage...", true);
  add(tools, kSound, "Sou&nd...", true);
  tools->addSeparator();
  add(tools, kBlackBackground, "Black Background", true);
  add(tools, kWhiteBackground, "White Background", true);
  tools->addSeparator();
  QMenu* cursors = addPopup(tools, "&Cursors");
  add(cursors, cmd::kToolPick, "&Pick", true);
  add(cursors, cmd::kToolCopy, "&Copy", true);
  add(cursors, cmd::kToolIsolate, "&Isolate", true);
  add(cursors, cmd::kToolZap, "&Zap", true);
  add(cursors, cmd::kToolDrag, "&Drag", true);
  add(cursors, cmd::kToolLens, "&Lens", true);
  add(tools, kLensOn, "Lens O&n", true);
  add(tools, kLensOff, "Lens &Off", true);
  QMenu* lens = addPopup(tools, "&Lens Properties");
  add(lens, kFinerLensPixels, "&Finer Lens Pixels");
  add(lens, kCoarserLensPixels, "&Coarser Lens Pixels");
  add(lens, kSmallerLens, "&Smaller Lens");
  add(lens, kBiggerLens, "&Bigger Lens");
  add(lens, kFullscreenLens, "&Fullscreen Lens", true);

  QMenu* view = bar->addMenu("&View");
  popups_["&View"] = view;
  add(view, kStatusBar, "&Status Bar", true);

  QMenu* help = bar->addMenu("&Help");
  popups_["&Help"] = help;
  add(help, kHelpOnHelp, "Help on &Help");
  add(help, kHelpOnTumbits, "Help on &Tumbits");
  add(help, kColourKey, "&Colours...");
  help->addSeparator();
  add(help, kAbout, "&About Tumbits");

  // The keys of items that have one, shown beside the item (the keys are
  // read by the window, so that a key press still counts as a step).
  setKeyText(kRandomizeGenes, "Ctrl+G");
  setKeyText(kRandomizeEverything, "Ctrl+V");
  setKeyText(kClearScreen, "Ctrl+Z");
  setKeyText(kUndo, "Ctrl+U");
  setKeyText(kRunPause, "Space");
  setKeyText(kStepOnce, ".");

  // Grouping makes Qt show one choice at a time, but marks_ knows nothing of groups; whoever marks
  // one member must also clear the previous one with setChecked().
  group({kSingleStep, kSlow, kFast});
  group({kToolPick, kToolCopy, kToolIsolate, kToolZap, kToolDrag, kToolLens});
  group({kRuleFirst, kRuleFirst + 1, kRuleFirst + 2, kRuleFirst + 3, kRuleFirst + 4, kRuleFirst + 5,
         kRuleFirst + 6, kRuleLast});
  group({kHighLambda, kMediumLambda, kLowLambda});
  group({kPaletteFirst, kPaletteFirst + 1, kPaletteFirst + 2, kPaletteFirst + 3});
  group({kBlackBackground, kWhiteBackground});
  group({kLensOn, kLensOff});
  group({kCaOn, kCaOff});
  // The search is recursive, so nested popups are included, but a menu added after this loop would
  // not show its tooltips.
  for (QMenu* m : bar->findChildren<QMenu*>()) m->setToolTipsVisible(true);
}

// The title is the lookup key, ampersand included, so titles must be unique across the whole tree:
// a second popup with the same title would replace the first in popups_.
QMenu* MainMenu::addPopup(QMenu* parent, const QString& title) {
  QMenu* m = parent->addMenu(title);
  popups_[title] = m;
  return m;
}

// The id is stored in the action's data, where restoreMarks() reads it back, and as the key in
// actions_. Adding the same id twice would leave both items in the menu, with lookups finding only
// the later one.
QAction* MainMenu::add(QMenu* menu, int id, const QString& text, bool checkable) {
  QAction* a = menu->addAction(text);
  a->setCheckable(checkable);
  a->setData(id);
  a->setObjectName(QString::number(id));
  const char* tip = menuToolTip(id);
  // Without a help text the label serves as the tip, minus its mnemonic marks: "E&xit" becomes
  // "Exit".
  a->setToolTip(tip ? QString::fromLatin1(tip) : QString(text).remove(QLatin1Char('&')));
  actions_[id] = a;
  // triggered() comes from a user's choice, not from setChecked(), so marks set by the program do
  // not send commands back to the sink.
  connect(a, &QAction::triggered, this, [this, a, id] {
    // Undo Qt's own toggle (of the item and, in a group, of its fellows):
    // the handler decides the marks, and a refused command leaves them.
    restoreMarks(a);
    if (sink_) sink_(id);
  });
  return a;
}

void MainMenu::restoreMarks(QAction* a) {
  // Choosing an item in a group may also have unmarked a fellow, so the whole group is restored;
  // an ungrouped item is handled as a list of one.
  const QList<QAction*> fellows =
      a->actionGroup() ? a->actionGroup()->actions() : QList<QAction*>{a};
  for (QAction* f : fellows) {
    // An id the program never marked counts as off. With Slow recorded as on, choosing Fast first
    // moves Qt's mark to Fast; this loop clears Fast and marks Slow again until the handler
    // decides.
    const bool on = marks_.count(f->data().toInt()) != 0 && marks_[f->data().toInt()];
    if (f->isChecked() == on) continue;
    // Blocked signals keep listeners to toggled() from taking the repair for a real change.
    f->blockSignals(true);
    f->setChecked(on);
    f->blockSignals(false);
  }
}

void MainMenu::group(std::initializer_list<int> ids) {
  // Radio marks: one choice of several. ExclusiveOptional lets the program
  // show none, as the CA rules do while the lambda rule runs.
  auto* g = new QActionGroup(this);
  g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (int id : ids) {
    // Ids without an item are skipped, so an action must exist before its group is made.
    if (QAction* a = action(id)) g->addAction(a);
  }
}

void MainMenu::setEnabled(int id, bool on) {
  if (QAction* a = action(id)) {
    // MainWindow calls this for many items after every command and whenever a menu opens, so
    // unchanged states are left alone.
    if (a->isEnabled() != on) a->setEnabled(on);
  }
}

bool MainMenu::isEnabled(int id) const {
  QAction* a = action(id);
  return a != nullptr && a->isEnabled();
}

QAction* MainMenu::action(int id) const {
  // find() rather than operator[] keeps a failed lookup from inserting a null action, which
  // hasItem() and ids() would then report as an item.
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainMenu::setChecked(int id, bool on) {
  QAction* a = action(id);
  if (a == nullptr) return;
  // Recorded even when Qt already shows the right state, because restoreMarks() relies on this map
  // and not on isChecked().
  marks_[id] = on;
  // A group unmarks the others itself when one is marked; marking one off
  // touches no other.
  if (a->isChecked() != on) a->setChecked(on);
}

bool MainMenu::isChecked(int id) const {
  QAction* a = action(id);
  return a != nullptr && a->isChecked();
}

// Clearing the others explicitly also sets their entries in marks_ to false, which Qt's grouping
// alone would not do. If marked has no item, the range ends with no mark at all.
void MainMenu::checkOnly(int first, int last, int marked) {
  for (int id = first; id <= last; ++id) {
    if (id != marked) setChecked(id, false);
  }
  setChecked(marked, true);
}

QString MainMenu::text(int id) const {
  QAction* a = action(id);
  // The label and key share one string split by a tab: "&Undo\tCtrl+U" gives "&Undo" here and
  // "Ctrl+U" in keyText(). The mnemonic ampersand stays in.
  return a ? a->text().section(QLatin1Char('\t'), 0, 0) : QString();
}

QString MainMenu::keyText(int id) const {
  QAction* a = action(id);
  return a ? a->text().section(QLatin1Char('\t'), 1) : QString();
}

void MainMenu::setKeyText(int id, const QString& key) {
  QAction* a = action(id);
  if (a == nullptr) return;
  // Taking the text without its key first means a repeated call replaces the old key instead of
  // appending another.
  const QString plain = text(id);
  a->setText(plain + QLatin1Char('\t') + key);
  const char* tip = menuToolTip(id);
  // The tip is rebuilt from its source for the same reason; an Undo item without help text would
  // read "Undo (Ctrl+U)".
  a->setToolTip((tip ? QString::fromLatin1(tip) : QString(plain).remove(QLatin1Char('&'))) +
                QStringLiteral(" (") + key + QLatin1Char(')'));
}

std::vector<int> MainMenu::ids() const {
  std::vector<int> out;
  // The map is ordered by key, which gives the ascending order without a sort.
  for (const auto& [id, a] : actions_) out.push_back(id);
  return out;
}

// The title must match exactly as it was passed when the menu was built, ampersand included:
// "C&As" is found, "CAs" is not.
QMenu* MainMenu::popup(const QString& title) const {
  auto it = popups_.find(title);
  return it == popups_.end() ? nullptr : it->second;
}

}  // namespace tumbits
