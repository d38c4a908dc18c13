// A run in the window is the run in tumbits-batch: the same world stepped
// the same number of passes through the window's real run control (a
// bounded Fast batch on its timers, then Single Steps from key presses) and
// through runStep on the headless platform, as tumbits-batch steps it, ends
// in byte-identical experiment files, surfaces and CA cells. The worlds are
// chosen for the events that once went through the window: recruitments and
// an emptied colony (Clear Screen from inside the cycle), an isolation, and
// the CA in both of its running modes, besides a 3D world.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "behaviour/population.h"
#include "behaviour/tumbit_setup.h"
#include "commands/ca_commands.h"
#include "commands/file_commands.h"
#include "commands/start_up.h"
#include "commands/tool_actions.h"
#include "core/genome.h"
#include "core/model.h"
#include "core/windrose.h"
#include "cycle/cycle.h"
#include "genetics/colony_setup.h"
#include "persist/file_formats.h"
#include "commands/command_ids.h"
#include "ui/run_control.h"
#include "ui/world_view.h"
#include "window_fixture.h"

namespace tumbits {
namespace {

constexpr ScreenMetrics kScreen{630, 460};

struct ParityCase {
  const char* name;
  uint16_t seed;
  // Shapes the world on a started model before it is saved as the start file.
  void (*prepare)(Model& m);
  // Model commands run after the load on both sides (the window through its
  // menu, where one exists).
  std::vector<int> caCommands;
  bool isolate;
  int fastPasses;
  int singleSteps;
  // Holds when the run met what the world was chosen for.
  bool (*happened)(const Model& start, const Model& end);
};

void everyActive(Model& m, uint8_t type) {
  for (int i = 0; i < m.world.population; ++i) {
    Tumbit& t = m.atOrder(i);
    t.tumbitType = type;
    setTumbitType(m, t);
    express(m, t);
  }
}

// Boids that eat the other colonies' heads, breed with them on a hit and
// recruit them.
void recruitingBoids(Model& m) {
  everyActive(m, kBoid);
  for (int c = 0; c < kColonies; ++c) {
    Colony& col = m.colonies[c];
    col.preyRecruitment = 1;
    col.exogamy = 1;
    for (int k = 0; k < kColonies; ++k) {
      if (k != c) m.world.eatMatrix[c][k] = 2;
    }
  }
}

// As above, with Red down to one member that the others soon take (and
// that takes nobody).
void lastRedMember(Model& m) {
  uint8_t targets[kColonies] = {12, 1, 12};
  setPopulations(m, targets);
  recruitingBoids(m);
  m.colonies[kRed].preyRecruitment = 0;
}

void turmites(Model&) {}

void solidWorld(Model& m) {
  m.world.threeD = 1;
  rebuildWorldBuffers(m);
  for (int i = 0; i < kSlots; ++i) {
    Tumbit& t = m.tumbits[i];
    t.tumbitType = static_cast<uint8_t>(i % 6);
    setTumbitType(m, t);
    setWindrose(m, t);
    express(m, t);
  }
  clearWorld(m);
}

bool membersMoved(const Model& a, const Model& b) {
  for (int c = 0; c < kColonies; ++c) {
    if (a.colonies[c].memberCount != b.colonies[c].memberCount) return true;
  }
  return false;
}
bool redEmptied(const Model&, const Model& b) {
  return b.colonies[kRed].memberCount == 0;
}
bool oneLeft(const Model&, const Model& b) {
  return b.world.isolated == 1 && b.world.population == 1;
}
bool caStepped(const Model& a, const Model& b) {
  return b.ca.automaton.generation > a.ca.automaton.generation;
}
bool nobodyMoved(const Model& a, const Model& b) {
  if (!caStepped(a, b)) return false;
  for (int i = 0; i < b.world.population; ++i) {
    const Tumbit& t = b.tumbits[b.world.order[i]];
    const Tumbit& s = a.tumbits[b.world.order[i]];
    if (t.position.x != s.position.x || t.position.y != s.position.y) return false;
  }
  return true;
}
bool always(const Model&, const Model&) {
  return true;
}

const ParityCase kCases[] = {
    {"RecruitingBoids", 21, recruitingBoids, {}, false, 1200, 40, membersMoved},
    {"ColonyEmpties", 27, lastRedMember, {}, false, 1500, 40, redEmptied},
    {"Isolated", 25, turmites, {}, true, 900, 30, oneLeft},
    {"CaWithTumbits", 27, turmites, {cmd::kCaOn, cmd::kSeedCa}, false, 600, 25, caStepped},
    {"CaAlone",
     29,
     turmites,
     {cmd::kCaOn, cmd::kSeedCa, cmd::kTumbitsOn},
     false,
     300,
     20,
     nobodyMoved},
    {"Solid", 31, solidWorld, {}, false, 900, 30, always},
};

void PrintTo(const ParityCase& c, std::ostream* os) {
  *os << c.name;
}

std::string readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

class Parity : public WindowFixture, public ::testing::WithParamInterface<ParityCase> {
 protected:
  // The window: its speeds, its menu and its key presses.
  void runWindow(const ParityCase& c, const QString& start) {
    openWindow(c.seed);
    w().choosePath = [start](const QString&, bool) { return start; };
    w().show();
    w().startRunning();
    w().dispatch(cmd::kSingleStep);
    w().dispatch(cmd::kOpenExperiment);
    for (int id : c.caCommands) w().dispatch(id);

    RunControl& run = w().run();
    const uint64_t before = run.stepsRun();
    run.limitSteps(before + static_cast<uint64_t>(c.fastPasses));
    w().dispatch(cmd::kFast);
    QElapsedTimer clock;
    clock.start();
    while (run.stepsRun() < before + static_cast<uint64_t>(c.fastPasses) &&
           clock.elapsed() < 60000) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ASSERT_EQ(run.stepsRun(), before + static_cast<uint64_t>(c.fastPasses));
    if (c.isolate) {
      // A real click with the Isolate tool on the first Tumbit in view (the
      // view stays at the origin: window and world points agree).
      QWidget* canvas = w().view().canvas();
      for (int i = 0; i < m().world.population; ++i) {
        const Tumbit& t = m().atOrder(i);
        if (t.position.x >= 8 && t.position.x < canvas->width() - 8 && t.position.y >= 8 &&
            t.position.y < canvas->height() - 8) {
          isolatedAt = QPoint(t.position.x, t.position.y);
          break;
        }
      }
      ASSERT_GE(isolatedAt.x(), 0) << "no Tumbit in view";
      w().dispatch(cmd::kToolIsolate);
      QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, isolatedAt);
    }
    w().dispatch(cmd::kSingleStep);
    run.limitSteps(UINT64_MAX);
    for (int i = 0; i < c.singleSteps; ++i) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
      QApplication::sendEvent(w().view().canvas(), &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier);
      QApplication::sendEvent(w().view().canvas(), &release);
    }
    ASSERT_EQ(run.stepsRun(), before + static_cast<uint64_t>(c.fastPasses + c.singleSteps));
  }

  QPoint isolatedAt{-1, -1};
};

TEST_P(Parity, WindowAndBatchEndAlike) {
  const ParityCase& c = GetParam();
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  const QString start = files.filePath("start.kex");

  {
    auto m = std::make_unique<Model>();
    startUp(*m, kScreen, c.seed);
    c.prepare(*m);
    ASSERT_TRUE(saveExperiment(*m, start.toStdString()));
  }

  runWindow(c, start);
  if (HasFatalFailure()) return;

  // tumbits-batch --load start.kex --cycles N --save batch.kex, as its main
  // runs it, with the same commands between the passes.
  auto batch = std::make_unique<Model>();
  startUp(*batch, kScreen, c.seed);
  ASSERT_TRUE(openWorldFile(*batch, start.toStdString()));
  for (int id : c.caCommands) ASSERT_TRUE(runCaCommand(*batch, id));
  auto loaded = std::make_unique<Model>();
  startUp(*loaded, kScreen, c.seed);
  ASSERT_TRUE(openWorldFile(*loaded, start.toStdString()));
  for (int id : c.caCommands) runCaCommand(*loaded, id);
  for (int i = 0; i < c.fastPasses; ++i) runStep(*batch);
  if (c.isolate) toolLeftClick(*batch, cmd::kToolIsolate, isolatedAt.x(), isolatedAt.y());
  for (int i = 0; i < c.singleSteps; ++i) runStep(*batch);
  EXPECT_TRUE(c.happened(*loaded, *batch)) << "the world did not meet its event";
  const QString batchFile = files.filePath("batch.kex");
  ASSERT_TRUE(saveExperiment(*batch, batchFile.toStdString()));

  const QString windowFile = files.filePath("window.kex");
  ASSERT_TRUE(saveExperiment(m(), windowFile.toStdString()));

  const std::string a = readAll(batchFile);
  const std::string b = readAll(windowFile);
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the experiment files differ";
  EXPECT_TRUE(batch->behaviour.surface.pixels == m().behaviour.surface.pixels)
      << "the surfaces differ";
  EXPECT_EQ(std::memcmp(batch->ca.automaton.cells, m().ca.automaton.cells,
                        sizeof batch->ca.automaton.cells),
            0)
      << "the CA cells differ";
  EXPECT_EQ(batch->ca.automaton.generation, m().ca.automaton.generation);
  EXPECT_EQ(batch->rng.state(), m().rng.state());
}

INSTANTIATE_TEST_SUITE_P(Worlds, Parity, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParityCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace tumbits
