/*
 * Runs the file and randomize commands on the model, leaving the reading, writing and rolling to
 * the persist functions. A path without a kind is classified by its ending and passed to the
 * overload that takes one. After a successful world load the order is fixed: make the world
 * consistent, rebuild its buffers and CA, then clear the screen. Parameters set by name end with
 * the same steps.
 */
#include "commands/file_commands.h"

#include "behaviour/furniture.h"
#include "behaviour/tumbit_setup.h"
#include "commands/command_ids.h"
#include "core/model.h"
#include "cycle/cycle.h"
#include "genetics/lineage.h"
#include "persist/after_load.h"
#include "persist/file_formats.h"
#include "persist/file_tables.h"
#include "persist/randomize.h"

namespace tumbits {
namespace {

// Only s is folded, and only for A to Z, so tail must be given in lower case: "WORLD.KEX" matches
// ".kex". The length test keeps the subtraction from wrapping.
bool endsWithNoCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  s.remove_prefix(s.size() - tail.size());
  for (size_t k = 0; k < tail.size(); ++k) {
    char c = s[k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[k]) return false;
  }
  return true;
}

}  // namespace

WorldFileKind worldFileKind(std::string_view path) {
  if (endsWithNoCase(path, ".kex")) return WorldFileKind::Experiment;
  if (endsWithNoCase(path, ".kl")) return WorldFileKind::Params;
  return WorldFileKind::Unknown;
}

bool openWorldFile(Model& m, const std::string& path, std::string* why) {
  return openWorldFile(m, path, worldFileKind(path), why);
}

bool openWorldFile(Model& m, const std::string& path, WorldFileKind kind, std::string* why) {
  // Refused before anything in the model is touched.
  if (kind == WorldFileKind::Unknown) {
    if (why) *why = "not a .kex or .kl file";
    return false;
  }
  const bool experiment = kind == WorldFileKind::Experiment;
  if (!(experiment ? loadExperiment(m, path, why) : loadParams(m, path, why))) {
    // Nothing more: a rebuild would blank or reseed a running CA, and a
    // clear would wipe the trails the Tumbits sense.
    return false;
  }
  if (experiment) {
    afterExperimentLoad(m);
  } else {
    afterLoad(m);
  }
  if (experiment) {
    // The origin applies while this object lives, so it needs a name and must stay in the same
    // block as the note below.
    const LineageScope origin(m, LineageOrigin::Load);
    noteLineageAll(m, LineageOperator::Genes);
  }
  // The flag selects what happens to a running CA: true blanks it, false seeds it.
  rebuildWorldAndCa(m, experiment);
  clearScreen(m);
  return true;
}

bool saveWorldFile(Model& m, const std::string& path, std::string* why) {
  return saveWorldFile(m, path, worldFileKind(path), why);
}

bool saveWorldFile(Model& m, const std::string& path, WorldFileKind kind, std::string* why) {
  switch (kind) {
    case WorldFileKind::Experiment:
      return saveExperiment(m, path, why);
    case WorldFileKind::Params:
      return saveParams(m, path, why);
    default:
      if (why) *why = "not a .kex or .kl file";
      return false;
  }
}

bool openIndividualFile(Model& m, const std::string& path, std::string* why) {
  // A reference to the slot itself, so the file is loaded in place.
  Tumbit& t = m.tumbits[m.world.selectedTumbit % kSlots];
  if (!loadIndividual(t, path, why)) return false;
  afterIndividualLoad(m, t);
  return true;
}

bool saveIndividualFile(const Model& m, const std::string& path, std::string* why) {
  return saveIndividual(m.tumbits[m.world.selectedTumbit % kSlots], path, why);
}

// The roll comes first, since the rebuild and the clear must work on the new world. A seed given
// with an id outside the range is ignored.
void rollWorld(Model& m, int id, std::optional<uint16_t> seed) {
  if (id >= kRandomizeEverything && id <= kRandomizeTumbit) {
    m.platform->showLastFile("RANDOM PARAMETERS");
  }
  if (seed && id >= kRandomizeEverything && id <= kRandomizeTumbit) {
    randomizeWithSeed(m, id, *seed);
  } else {
    randomize(m, id);
  }
  if (id == kRandomizeEverything || id == kRandomizeWorld) rebuildWorldAndCa(m, false);
  // Other rolls leave the screen and its trails alone.
  if (id == kRandomizeEverything || id == kRandomizeWorld || id == kRandomizeTumbit ||
      id == kRandomizePositions) {
    clearScreen(m);
  }
}

// Needs an id of 400..404, as the offset is a shift count. The result is the inverse of the bit:
// for 403 the bit is 8, and a mask of 31 becomes 23 and returns true.
bool toggleRandomizerMaskBit(Model& m, int id) {
  const uint16_t bit = static_cast<uint16_t>(1u << (id - cmd::kKeepBodyIcons));
  m.world.randomizerMask = static_cast<uint16_t>(m.world.randomizerMask ^ bit);
  return (m.world.randomizerMask & bit) == 0;
}

// Splits at the first '=', so "A=B=C" sets A to "B=C". An empty list still runs the closing steps.
bool setWorldParams(Model& m, const std::vector<std::string>& assignments, std::string* why) {
  for (const std::string& a : assignments) {
    const size_t eq = a.find('=');
    if (eq == std::string::npos) {
      if (why) *why = a + ": wants NAME=VALUE";
      return false;
    }
    if (!setParam(m, std::string_view(a).substr(0, eq), std::string_view(a).substr(eq + 1), why))
      return false;
  }
  // Reached only once each assignment is accepted, so the rebuild happens once for the whole list.
  afterLoad(m);
  rebuildWorldAndCa(m, false);
  clearScreen(m);
  return true;
}

}  // namespace tumbits
