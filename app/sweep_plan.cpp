/*
 * Turns the text of a TOML plan into a checked SweepPlan, then into the list of runs and the
 * tumbits-batch arguments of each. Reading goes from readSweepPlan through parseSweepPlan to read,
 * whose helpers throw Refused from any depth; parseSweepPlan catches it and hands its text back as
 * the error. expandSweep and sweepRunArguments check nothing again: they index and narrow on the
 * strength of the limits enforced here, so a plan has to pass parseSweepPlan before it is
 * expanded.
 */
#include "sweep_plan.h"

#include <toml++/toml.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tumbits {
namespace {

namespace fs = std::filesystem;

// Plans are small texts a person writes; anything larger is not a plan.
constexpr size_t kMaxPlanBytes = 1u << 20;
// Also keeps the range arithmetic in variable() clear of overflow: last - first is at most 2 *
// 10^15, far inside a 64-bit long.
constexpr long kMaxCount = 1000000000000000L;  // as tumbits-batch's counts
constexpr long kMaxValues = 10000;
constexpr long kMaxRepetitions = 10000;

// tumbits-batch flags the sweep sets itself for every run.
const std::set<std::string> kSweepFlags = {
    "--seed",      "--load",  "--save",   "--csv",      "--csv-long", "--every", "--cycles",
    "--breedings", "--quiet", "--scores", "--snapshot", "--plot",     "--set",   "--randomize"};

// Not derived from std::exception, so a handler for that type would miss it; parseSweepPlan
// catches it by name.
struct Refused {
  std::string why;
};

// Being noreturn lets callers use a value right after its check, and lets valueWord end in a
// refusal without returning anything.
[[noreturn]] void refuse(const std::string& why) {
  throw Refused{why};
}

std::string where(const toml::node& n) {
  // toml++ counts lines from 1 and leaves 0 in a node that came from no parsed text, so 0 adds
  // nothing to the message.
  const auto& b = n.source().begin;
  return b.line ? " (line " + std::to_string(b.line) + ")" : std::string();
}

long integer(const toml::node& n, const std::string& key, long lo, long hi) {
  // value_exact converts nothing: 3.0, true and "3" are all refused where 3 is wanted. Both bounds
  // are allowed values.
  const auto v = n.value_exact<int64_t>();
  if (!v || *v < lo || *v > hi)
    refuse(key + where(n) + " wants a whole number " + std::to_string(lo) + ".." +
           std::to_string(hi));
  return static_cast<long>(*v);
}

// An empty text is refused, which leaves the empty string free to mean "not given" in SweepPlan's
// base and randomize.
std::string text(const toml::node& n, const std::string& key) {
  const auto v = n.value_exact<std::string>();
  if (!v || v->empty() || v->find_first_of("\n\r") != std::string::npos)
    refuse(key + where(n) + " wants a text of one line");
  return *v;
}

std::string valueWord(const toml::node& n, const std::string& key) {
  // Integers are rewritten in decimal, so 0x10 in the plan reaches the run as 16. Floats and
  // booleans fall through to the refusal; a fraction has to be quoted, as "0.5".
  if (n.is_integer()) return std::to_string(*n.value_exact<int64_t>());
  if (n.is_string()) return text(n, key);
  refuse(key + where(n) + ": a value is a whole number or a text");
}

SweepVariable variable(const std::string& name, const toml::node& n) {
  SweepVariable v{name, {}};
  // The name becomes the left side of a --set name=value argument, where an equals sign of its own
  // would move the split.
  if (name.empty() || name.find_first_of(" =\n\t'\"") != std::string::npos)
    refuse("variable '" + name + "'" + where(n) + " is not a field name or a flag");
  // Of the flags in kSweepFlags only --randomize may vary. The seed is refused as a field too,
  // since sweepRunArguments passes each run its own.
  if ((v.isFlag() && kSweepFlags.count(name) && name != "--randomize") || name == "seed")
    refuse("variable " + name + where(n) + " is set by the sweep itself for every run");
  if (const toml::array* list = n.as_array()) {
    if (list->empty()) refuse("variable " + name + where(n) + " has no values");
    if (static_cast<long>(list->size()) > kMaxValues)
      refuse("variable " + name + where(n) + " has more than " + std::to_string(kMaxValues) +
             " values");
    for (const toml::node& e : *list) v.values.push_back(valueWord(e, "a value of " + name));
  } else if (const toml::table* range = n.as_table()) {
    for (auto&& [k, unused] : *range) {
      (void)unused;
      if (k.str() != "first" && k.str() != "step" && k.str() != "last")
        refuse("variable " + name + where(n) + ": a range has first, step and last, not '" +
               std::string(k.str()) + "'");
    }
    const toml::node* first = range->get("first");
    const toml::node* step = range->get("step");
    const toml::node* last = range->get("last");
    if (!first || !step || !last)
      refuse("variable " + name + where(n) + ": a range needs first, step and last");
    const long a = integer(*first, name + ".first", -kMaxCount, kMaxCount);
    const long s = integer(*step, name + ".step", -kMaxCount, kMaxCount);
    const long b = integer(*last, name + ".last", -kMaxCount, kMaxCount);
    if (s == 0 || (b - a) / s < 0)
      refuse("variable " + name + where(n) + ": step " + std::to_string(s) +
             " does not lead from " + std::to_string(a) + " to " + std::to_string(b));
    // The count is worked out before any value is stored, so a huge range is refused without
    // filling memory.
    if ((b - a) / s + 1 > kMaxValues)
      refuse("variable " + name + where(n) + " has more than " + std::to_string(kMaxValues) +
             " values");
    // last is a bound and need not be hit: first 0, step 5, last 12 gives 0, 5 and 10, matching
    // the count 12 / 5 + 1 = 3.
    for (long x = a; s > 0 ? x <= b : x >= b; x += s) v.values.push_back(std::to_string(x));
  } else {
    refuse("variable " + name + where(n) +
           " wants a list of values or a range { first = , step = , last = }");
  }
  return v;
}

// Refuses any key outside the known ones, so that a misspelt setting stops the plan instead of
// silently leaving its default in force.
void check(const toml::table& t, const std::string& section,
           std::initializer_list<const char*> known) {
  for (auto&& [k, n] : t) {
    // Named first: clang 14 does not let a lambda capture a structured binding.
    const std::string_view key = k.str();
    if (std::find_if(known.begin(), known.end(), [&](const char* w) { return key == w; }) ==
        known.end())
      refuse("unknown key '" + (section.empty() ? "" : section + ".") + std::string(k.str()) + "'" +
             where(n));
  }
}

void read(const toml::table& t, const std::string& folder, SweepPlan& plan) {
  check(
      t, "",
      {"base", "randomize", "repetitions", "seeds", "first_seed", "stop", "measures", "variables"});
  if (const toml::node* n = t.get("base")) {
    const fs::path p = text(*n, "base");
    // Runs start in the sweep's folder, not the plan's, so a relative base is joined to the plan's
    // folder here: ../c.kl beside a plan in /a/b becomes /a/c.kl.
    plan.base = (p.is_absolute() ? p : fs::path(folder) / p).lexically_normal().string();
  }
  if (const toml::node* n = t.get("randomize")) plan.randomize = text(*n, "randomize");
  // Has to be read before seeds, because the length of a seed list is compared with
  // plan.repetitions.
  if (const toml::node* n = t.get("repetitions"))
    plan.repetitions = static_cast<int>(integer(*n, "repetitions", 1, kMaxRepetitions));
  // Seeds end up in SweepRun's uint16_t, hence the upper bound of 65535 here and for listed seeds.
  if (const toml::node* n = t.get("first_seed"))
    plan.firstSeed = integer(*n, "first_seed", 1, 65535);
  if (const toml::node* n = t.get("seeds")) {
    if (const toml::array* list = n->as_array()) {
      plan.seeds = SweepPlan::Seeds::Listed;
      for (const toml::node& e : *list) plan.listedSeeds.push_back(integer(e, "seeds", 1, 65535));
      if (static_cast<int>(plan.listedSeeds.size()) != plan.repetitions)
        refuse("seeds" + where(*n) + " lists " + std::to_string(plan.listedSeeds.size()) +
               " seeds for " + std::to_string(plan.repetitions) + " repetitions");
      if (t.get("first_seed")) refuse("first_seed goes with derived seeds, not a list");
    } else {
      // A value that is not a text becomes an empty word here and ends in the same refusal as an
      // unknown one.
      const std::string how = n->value_exact<std::string>().value_or("");
      if (how == "run")
        plan.seeds = SweepPlan::Seeds::Run;
      else if (how == "repetition")
        plan.seeds = SweepPlan::Seeds::Repetition;
      else
        refuse("seeds" + where(*n) +
               " wants \"run\", \"repetition\" or a list of seeds, one per repetition");
    }
  }

  // as_table gives null both when stop is missing and when it is something other than a table, so
  // one message serves both.
  const toml::table* stop = t["stop"].as_table();
  if (!stop) refuse("the plan needs a [stop] table with cycles or breedings");
  check(*stop, "stop", {"cycles", "breedings"});
  if (const toml::node* n = stop->get("cycles"))
    plan.cycles = integer(*n, "stop.cycles", 1, kMaxCount);
  if (const toml::node* n = stop->get("breedings"))
    plan.breedings = integer(*n, "stop.breedings", 1, kMaxCount);
  // The defaults of -1 mean "not given"; integer() lets through nothing below 1, so a negative
  // value can't have come from the plan.
  if (plan.cycles < 0 && plan.breedings < 0) refuse("[stop] wants cycles or breedings");

  if (const toml::node* m = t.get("measures")) {
    const toml::table* measures = m->as_table();
    if (!measures) refuse("measures" + where(*m) + " wants a table");
    check(*measures, "measures", {"every"});
    if (const toml::node* n = measures->get("every"))
      plan.every = integer(*n, "measures.every", 1, kMaxCount);
  }

  if (const toml::node* v = t.get("variables")) {
    const toml::table* vars = v->as_table();
    if (!vars) refuse("variables" + where(*v) + " wants a table of name = values");
    // In the order the plan lists them, which decides the order of the runs.
    std::vector<std::pair<int, SweepVariable>> found;
    // toml++ iterates a table by sorted key, so the source line is kept beside each variable to
    // recover the written order.
    for (auto&& [k, n] : *vars)
      found.emplace_back(static_cast<int>(k.source().begin.line),
                         variable(std::string(k.str()), n));
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& f : found) plan.variables.push_back(std::move(f.second));
  }
  // Both together would put --randomize twice into the arguments of a run.
  for (const SweepVariable& var : plan.variables)
    if (var.name == "--randomize" && !plan.randomize.empty())
      refuse("randomize is given both as a setting and as a variable");

  long runs = plan.repetitions;
  for (const SweepVariable& var : plan.variables) {
    // Testing after each factor keeps the product small: at most 65535 runs times 10000 values,
    // about 6.6 * 10^8, before the next refusal.
    runs *= static_cast<long>(var.values.size());
    if (runs > kMaxSweepRuns)
      refuse("the plan makes more than " + std::to_string(kMaxSweepRuns) + " runs");
  }
  // The last run gets first_seed + runs - 1: from 65000, 536 runs end exactly at 65535 and 537 are
  // refused.
  if (plan.seeds == SweepPlan::Seeds::Run && plan.firstSeed + runs - 1 > 65535)
    refuse("seeds from the run number: first_seed " + std::to_string(plan.firstSeed) + " and " +
           std::to_string(runs) + " runs go past seed 65535");
  // Each setting reuses the same seeds in this mode, so only the repetitions count, not the runs.
  if (plan.seeds == SweepPlan::Seeds::Repetition && plan.firstSeed + plan.repetitions - 1 > 65535)
    refuse("seeds from the repetition go past seed 65535");
}

// Lists what may stay unquoted instead of what must be quoted, so a character nobody thought of
// gets quotes. An empty word isn't plain, as it would vanish from a command line.
bool plainWord(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("._/=:,+-").find(c) != std::string_view::npos;
  });
}

}  // namespace

bool parseSweepPlan(const std::string& textIn, const std::string& folder, SweepPlan& plan,
                    std::string& error) {
  // Clears whatever the caller's plan held before. After a refusal it can hold the settings read
  // up to that point, so use it only on true.
  plan = SweepPlan{};
  try {
    const toml::table t = toml::parse(textIn);
    read(t, folder, plan);
    return true;
  } catch (const toml::parse_error& e) {
    error = "line " + std::to_string(e.source().begin.line) + ": " + std::string(e.description());
  } catch (const Refused& r) {
    error = r.why;
  }
  return false;
}

bool readSweepPlan(const std::string& path, SweepPlan& plan, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  // One byte over the limit is enough to tell a file of exactly 1 MiB, which is accepted, from a
  // larger one, without reading the rest.
  std::string text(kMaxPlanBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A short read is the normal case; gcount cuts off the unused zero bytes, which the parser would
  // otherwise see.
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxPlanBytes) {
    error = path + " is larger than a plan can be (1 MiB)";
    return false;
  }
  // Made absolute first, because the parent of a bare file name is empty and base would then stay
  // relative.
  const std::string folder = fs::absolute(fs::path(path)).parent_path().string();
  if (!parseSweepPlan(text, folder, plan, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

std::vector<SweepRun> expandSweep(const SweepPlan& plan) {
  // Starts at 1, so a plan without variables still has one setting to repeat.
  size_t settings = 1;
  for (const SweepVariable& v : plan.variables) settings *= v.values.size();
  std::vector<SweepRun> runs;
  runs.reserve(settings * plan.repetitions);
  for (size_t s = 0; s < settings; ++s) {
    // The last variable varies fastest, like the digits of a number.
    std::vector<std::string> values(plan.variables.size());
    // Takes s apart as a number with mixed digits. With variables of 2 and 3 values, s = 4 gives 4
    // % 3 = 1 for the last and then 1 % 2 = 1 for the first.
    size_t rest = s;
    for (size_t k = plan.variables.size(); k-- > 0;) {
      const size_t n = plan.variables[k].values.size();
      values[k] = plan.variables[k].values[rest % n];
      rest /= n;
    }
    for (int r = 0; r < plan.repetitions; ++r) {
      SweepRun run;
      run.number = static_cast<int>(runs.size()) + 1;
      char id[16];
      // The width pads but never cuts: run 7 is r0007 and run 65535 is r65535, so ids stay unique
      // but sort as text only up to 9999.
      std::snprintf(id, sizeof id, "r%04d", run.number);
      run.id = id;
      run.setting = static_cast<int>(s);
      run.repetition = r;
      // With first seed 10, two settings and three repetitions, Run gives 10 to 15, while
      // Repetition gives 10, 11, 12 to both settings.
      const long seed = plan.seeds == SweepPlan::Seeds::Listed ? plan.listedSeeds[r]
                        : plan.seeds == SweepPlan::Seeds::Repetition
                            ? plan.firstSeed + r
                            : plan.firstSeed + run.number - 1;
      // Loses nothing, since read() has kept each way of choosing seeds within 1..65535.
      run.seed = static_cast<uint16_t>(seed);
      run.values = values;
      runs.push_back(std::move(run));
    }
  }
  return runs;
}

std::vector<std::string> sweepRunOutputs(const SweepRun& run) {
  const std::string dir = "runs/" + run.id + "/";
  // sweepRunArguments picks these by position for --csv, --csv-long and --save, so the order must
  // change in both places.
  return {dir + "measures.csv", dir + kSweepLongCsv, dir + "params.kl"};
}

std::vector<std::string> sweepRunArguments(const SweepPlan& plan, const SweepRun& run, bool check) {
  std::vector<std::string> a = {"--quiet", "--seed", std::to_string(run.seed)};
  if (!plan.base.empty()) a.insert(a.end(), {"--load", plan.base});
  if (!plan.randomize.empty()) a.insert(a.end(), {"--randomize", plan.randomize});
  // A loaded file brings its own seed, which would make every repetition of
  // a setting the same run: the run's seed replaces it.
  if (!plan.base.empty()) a.insert(a.end(), {"--set", "seed=" + std::to_string(run.seed)});
  for (size_t k = 0; k < plan.variables.size(); ++k) {
    const SweepVariable& v = plan.variables[k];
    if (v.isFlag())
      a.insert(a.end(), {v.name, run.values[k]});
    else
      a.insert(a.end(), {"--set", v.name + "=" + run.values[k]});
  }
  // Returns before the stop and the output flags are added, so the setting is tried with 0 cycles
  // and no files are named.
  if (check) {
    a.insert(a.end(), {"--cycles", "0"});
    return a;
  }
  if (plan.cycles >= 0) a.insert(a.end(), {"--cycles", std::to_string(plan.cycles)});
  if (plan.breedings >= 0) a.insert(a.end(), {"--breedings", std::to_string(plan.breedings)});
  if (plan.every > 0) a.insert(a.end(), {"--every", std::to_string(plan.every)});
  const std::vector<std::string> out = sweepRunOutputs(run);
  a.insert(a.end(), {"--csv", out[0], "--csv-long", out[1], "--save", out[2]});
  return a;
}

std::string shellQuote(const std::string& word) {
  if (plainWord(word)) return word;
  std::string q = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace tumbits
