#pragma once
// What every reader must hold for any bytes at all, checked the same way by
// the libFuzzer harnesses (tests/fuzz/fuzz_*.cpp) and by the regression test
// that loads the inputs they found (tests/data/fuzz/<reader>/):
// - a refused text leaves the model exactly as it was;
// - an accepted one loads and runs some cycles within the model's bounds
//   (the sanitizers and the fuzzer's time and memory limits watch that);
// - what is then saved is accepted again, and a second round trip changes
//   nothing more.
// Each check returns an empty string when all held, else what broke.

#include <string>
#include <string_view>

#include "behaviour/tumbit_setup.h"
#include "ca/ca_cells_file.h"
#include "ca/ca_rules.h"
#include "ca/cellular_automaton.h"
#include "commands/start_up.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "persist/after_load.h"
#include "persist/file_formats.h"
#include "persist/persist_fixture.h"

namespace tumbits::fuzzing {

// A small world keeps each input quick: the surface is a few hundred pixels
// on a side, the cycles few.
inline constexpr ScreenMetrics kFuzzScreen{240, 180};
inline constexpr int kFuzzCycles = 40;

inline std::unique_ptr<Model> freshModel() {
  return testing::startedModel(4711, kFuzzScreen);
}

// The whole state a refused load must not touch: the records and the
// generator, the surface and the CA cells.
inline std::string wholeState(const Model& m) {
  const auto bytes = testing::snapshot(m);
  std::string s(bytes.begin(), bytes.end());
  const WorldSurface& surface = m.behaviour.surface;
  s.append(reinterpret_cast<const char*>(surface.pixels.data()),
           surface.pixels.size() * sizeof surface.pixels[0]);
  s.append(reinterpret_cast<const char*>(m.ca.automaton.cells), sizeof m.ca.automaton.cells);
  return s;
}

inline bool applyWorld(Model& m, std::string_view text, bool experiment, std::string* why) {
  return experiment ? applyExperimentText(m, text, why) : applyParamsText(m, text, why);
}

inline std::string worldText(const Model& m, bool experiment) {
  return experiment ? experimentText(m) : paramsText(m);
}

// The model side of Open, as the window and tumbits-batch run it.
inline void settleWorld(Model& m, bool experiment) {
  if (experiment) {
    afterExperimentLoad(m);
  } else {
    afterLoad(m);
  }
  rebuildWorldAndCa(m, experiment);
  clearScreen(m);
}

inline std::string checkWorldText(std::string_view data, bool experiment) {
  auto m = freshModel();
  const std::string before = wholeState(*m);
  std::string why;
  if (!applyWorld(*m, data, experiment, &why)) {
    if (why.empty()) return "a refusal without a reason";
    if (wholeState(*m) != before) return "a refused text changed the model: " + why;
    return "";
  }
  settleWorld(*m, experiment);
  for (int k = 0; k < kFuzzCycles; ++k) runStep(*m);

  const std::string saved = worldText(*m, experiment);
  auto again = freshModel();
  if (!applyWorld(*again, saved, experiment, &why)) return "the saved text was refused: " + why;
  settleWorld(*again, experiment);
  const std::string resaved = worldText(*again, experiment);
  auto third = freshModel();
  if (!applyWorld(*third, resaved, experiment, &why)) return "the resaved text was refused: " + why;
  settleWorld(*third, experiment);
  if (worldText(*third, experiment) != resaved) return "a second round trip changed the file";
  for (int k = 0; k < kFuzzCycles; ++k) runStep(*again);
  return "";
}

inline std::string checkIndividualText(std::string_view data) {
  auto m = freshModel();
  Tumbit& t = m->atOrder(0);
  const std::string before = wholeState(*m);
  std::string why;
  if (!applyIndividualText(t, data, &why)) {
    if (why.empty()) return "a refusal without a reason";
    if (wholeState(*m) != before) return "a refused individual changed the model: " + why;
    return "";
  }
  afterIndividualLoad(*m, t);
  if (t.iq < 1 || t.iq > kMaxIq || t.state >= kMaxIq || t.genomeLength > kGenomeBytes)
    return "an accepted individual outside the Tumbit's bounds";
  for (int k = 0; k < kFuzzCycles; ++k) runStep(*m);

  const std::string saved = individualText(t);
  auto again = freshModel();
  Tumbit& u = again->atOrder(0);
  if (!applyIndividualText(u, saved, &why)) return "the saved individual was refused: " + why;
  afterIndividualLoad(*again, u);
  if (individualText(u) != saved) return "a round trip changed the individual";
  return "";
}

// A model with the CA alone on its grid, as tumbits-batch runs it.
inline std::unique_ptr<Model> caAloneModel() {
  auto m = freshModel();
  m->world.threeD = 0;
  rebuildCaBuffers(*m);
  m->world.caMode = 1;
  selectRule(*m);
  blank(*m);
  return m;
}

inline std::string checkCaCellsText(std::string_view data) {
  CaCellsText parsed;
  std::string error;
  if (!parseCaCells(std::string(data), parsed, error)) {
    if (error.empty()) return "a refusal without a reason";
    return "";
  }
  if (parsed.cells.size() != static_cast<size_t>(parsed.width) * parsed.height)
    return "the parsed grid's cells do not match its sides";
  auto m = caAloneModel();
  const std::string before = wholeState(*m);
  if (!loadCaCells(*m, parsed, error)) {
    if (wholeState(*m) != before) return "a refused grid changed the model: " + error;
    return "";
  }
  for (int rule = 0; rule < kCaRules; ++rule) {
    m->world.caRule = static_cast<uint8_t>(rule);
    selectRule(*m);
    stepGeneration(*m);
  }
  const std::string saved = formatCaCells(*m);
  CaCellsText reread;
  if (!parseCaCells(saved, reread, error)) return "the saved cells were refused: " + error;
  if (reread.width != m->world.caWidth || reread.height != m->world.caHeight)
    return "the saved cells have other sides";
  const uint8_t* cells = caInput(*m);
  if (!std::equal(reread.cells.begin(), reread.cells.end(), cells))
    return "the saved cells read back differently";
  auto again = caAloneModel();
  if (!loadCaCells(*again, reread, error)) return "the saved grid was refused: " + error;
  return "";
}

}  // namespace tumbits::fuzzing
