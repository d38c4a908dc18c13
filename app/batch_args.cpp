/*
 * Turns the command line of tumbits-batch into a filled BatchOptions, or into a message to print
 * instead. parseBatchArgs builds a CLI11 app, declare registers the options, and the callbacks
 * that check and store the values run inside app.parse. A rejected value leaves a callback as an
 * exception, which the catch blocks turn into a Refused result. Rules that span several options
 * are checked after the parse, once the values are in place. The option groups carry meaning
 * beyond the help text, since firstGiven uses them to tell a CA run from a Tumbits run.
 */
#include "batch_args.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <memory>
#include <sstream>

#include "batch_measures.h"
#include "ca/ca_state.h"
#include "cli_help.h"
#include "movie/movie_writer.h"
#include "persist/file_tables.h"
#include "persist/randomize.h"

namespace tumbits {

bool parseWhole(const std::string& text, long lo, long hi, long& out) {
  // from_chars accepts a leading minus, so testing the first character is what refuses "-5". It
  // also covers the empty text before front() is read.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  long v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // An overflowing number shows up in ec, and a tail shows up as ptr short of end: "12x" parses as
  // 12 but stops at the x. out is written only after every test, so a failed call leaves it as it
  // was.
  if (ec != std::errc() || ptr != end || v < lo || v > hi) return false;
  out = v;
  return true;
}

namespace {

// The largest count of cycles, breedings or generations: far beyond any run
// that ends this century, and small enough that no arithmetic on it overflows.
constexpr long kMaxCount = 1000000000000000L;  // 10^15

// The groups of --help. An option of the Tumbits group has no meaning for
// the CA run, so it is refused together with any CA option.
const char* const kCommonGroup = "Options";
const char* const kTumbitsGroup = "The Tumbits run";
const char* const kCaGroup =
    "The cellular automaton alone (any of these runs the CA instead of the Tumbits)";

// Throws out of the option's callback and through app.parse; the text comes back from what() in
// parseBatchArgs and is printed as it stands, so it has to name the option itself.
[[noreturn]] void refuse(const std::string& option, const std::string& why) {
  throw CLI::ValidationError(option + " " + why);
}

// Returns only a value within lo..hi, because refuse does not return. For --seed 0 the message
// reads "--seed wants a whole number 1..65535, not '0'".
long wholeOrRefuse(const std::string& option, const std::string& v, long lo, long hi,
                   const char* what = "a whole number") {
  long n = 0;
  if (!parseWhole(v, lo, hi, n))
    refuse(option, "wants " + std::string(what) + " " + std::to_string(lo) + ".." +
                       std::to_string(hi) + ", not '" + v + "'");
  return n;
}

// "WxH" with both sides strict whole numbers; false for anything else.
bool parseSize(const std::string& v, long lo, long hi, long& w, long& h) {
  // Splits at the first x, so "800x600x2" leaves "600x2" for the height and parseWhole refuses it.
  // w may already be set when h fails, which is why callers parse into locals.
  const size_t x = v.find('x');
  return x != std::string::npos && parseWhole(v.substr(0, x), lo, hi, w) &&
         parseWhole(v.substr(x + 1), lo, hi, h);
}

// An option whose value is checked and stored by `take`, which calls refuse()
// with the reason when the value will not do.
CLI::Option* addChecked(CLI::App& app, const char* name,
                        std::function<void(const std::string&)> take, const char* type,
                        const char* help, const char* group) {
  // Registered as a string so that CLI11 converts no number by its own, looser rules; the check in
  // take is the only one.
  return app.add_option_function<std::string>(name, std::move(take), help)
      ->type_name(type)
      ->group(group);
}

// A file name option: any name but the empty one.
CLI::Option* addPath(CLI::App& app, const char* name, std::string& into, const char* help,
                     const char* group) {
  // The callback runs after addPath has returned, so name has to be a string that lives on, such
  // as a literal, and into has to outlive the parse.
  return addChecked(
      app, name,
      [name, &into](const std::string& v) {
        if (v.empty()) refuse(name, "wants a file name");
        // The value of an option missing at the end of a command line would
        // otherwise silently be the next option.
        if (v.size() > 1 && v.front() == '-')
          refuse(name,
                 "wants a file name, not '" + v + "' (write ./" + v + " for a file of that name)");
        into = v;
      },
      "FILE", help, group);
}

// The callbacks keep references into o, so o must live until the parse is over. The order of the
// calls is also the order in which firstGiven looks through the options.
void declare(CLI::App& app, BatchOptions& o) {
  app.set_help_flag("-h,--help", "this text")->group(kCommonGroup);
  app.set_version_flag("--version", std::string("tumbits-batch ") + TUMBITS_VERSION,
                       "the program's version")
      ->group(kCommonGroup);
  // Common to both runs.
  addChecked(
      app, "--screen",
      [&o](const std::string& v) {
        long w = 0, h = 0;
        if (!parseSize(v, 100, 8000, w, h))
          refuse("--screen", "wants WxH, whole numbers 100..8000 each, not '" + v + "'");
        o.width = static_cast<int>(w);
        o.height = static_cast<int>(h);
      },
      "WxH", "client area the world is sized from (default 1024x768)", kCommonGroup);
  addChecked(
      app, "--seed",
      [&o](const std::string& v) {
        // 0 is refused because BatchOptions uses it for a seed from the clock; 65535 is the most a
        // uint16_t holds.
        o.seed = static_cast<uint16_t>(wholeOrRefuse("--seed", v, 1, 65535));
      },
      "N",
      "seed of the random generator, 1..65535 (default: the clock, or 1 before a --load); a "
      "loaded file's stored seed replaces it. A --randomize roll takes N as its seed where the "
      "window takes the clock's, so the rolled world's seed is N",
      kCommonGroup);
  app.add_flag("--quiet", o.quiet, "no progress bar")->group(kCommonGroup);

  // The Tumbits run.
  addPath(app, "--load", o.load, "start from an experiment (.kex) or parameter (.kl) file",
          kTumbitsGroup);
  addChecked(
      app, "--randomize",
      [&o](const std::string& v) {
        // An id of 0 means the name is unknown. Only the name is stored, and main looks the id up
        // again when it rolls the world.
        if (randomizeIdFromName(v) == 0)
          refuse("--randomize",
                 "wants everything, world, tumbit, genes, ecology, colony or "
                 "positions, not '" +
                     v + "'");
        o.randomize = v;
      },
      "WHAT", "roll after loading: everything, world, tumbit, genes, ecology, colony or positions",
      kTumbitsGroup);
  // TakeAll gathers the values of all --set options into one vector in command line order. One
  // value per --set, with extra arguments off, keeps the option from swallowing the words after
  // it.
  app.add_option_function<std::vector<std::string>>(
         "--set",
         [&o](const std::vector<std::string>& all) {
           for (const std::string& v : all) {
             const size_t eq = v.find('=');
             // Refuses "=5" (eq is 0), "a" (no equals sign) and "a=" (nothing after it). Only the
             // form is checked here; names and values wait for setWorldParams, which needs the
             // model.
             if (eq == 0 || eq == std::string::npos || eq + 1 == v.size())
               refuse("--set", "wants NAME=VALUE, not '" + v + "' (--list-fields lists the names)");
             o.sets.push_back(v);
           }
         },
         "set one parameter after --load and --randomize, as a loaded file would hold it; "
         "repeatable, applied in the order given (names: --list-fields)")
      ->type_name("NAME=VALUE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false)
      ->group(kTumbitsGroup);
  // Kept out of the Tumbits group, so it does not clash with a CA option; main prints the list
  // before it looks at ca.active.
  app.add_flag("--list-fields", o.listFields,
               "list the names --set takes, with their ranges, and stop")
      ->group(kCommonGroup);
  // 0 is a real request that runs no pass; an option not given stays at -1, which main replaces by
  // a default limit.
  addChecked(
      app, "--cycles",
      [&o](const std::string& v) { o.cycles = wholeOrRefuse("--cycles", v, 0, kMaxCount); }, "N",
      "passes of the main loop to run, as the window's Fast speed runs them (default 1000; "
      "with --breedings, the cycle limit, default 16384 per ranking asked): a pass is one "
      "simulation cycle, in CA mode 2 with "
      "a CA slice every few passes; in CA mode 1 a pass is one CA slice and no Tumbit moves",
      kTumbitsGroup);
  addChecked(
      app, "--breedings",
      [&o](const std::string& v) { o.breedings = wholeOrRefuse("--breedings", v, 0, kMaxCount); },
      "N",
      "run until the scores have been ranked N times; refused for a world that can never rank "
      "(every breeding colony empty); a run that reaches its cycle limit first stops there, "
      "writes its outputs, says so and exits with 4",
      kTumbitsGroup);
  addPath(app, "--save", o.save, "save the end state as an experiment (.kex) or params (.kl)",
          kTumbitsGroup);
  addPath(app, "--csv", o.csv,
          "one row per ranking: breeding number, Green, Red, Blue averages (-32001 for a colony "
          "that was empty at that ranking)",
          kTumbitsGroup);
  // The lower bound of 1 keeps 0 free to mean not given, and keeps zero out of the division by
  // o.every in parseBatchArgs.
  addChecked(
      app, "--every",
      [&o](const std::string& v) { o.every = wholeOrRefuse("--every", v, 1, kMaxCount); }, "N",
      "also measure every N cycles, from cycle 0: --csv then has the columns cycle, breedings, "
      "at (every or ranking) and per colony members, mean score and distinct genomes",
      kTumbitsGroup);
  addPath(app, "--csv-long", o.csvLong,
          "the same measures in long form, one row per cycle, colony and measure: cycle, "
          "breedings, at, colony, measure, value",
          kTumbitsGroup);
  addPath(app, "--scores", o.scores, "every active Tumbit's final score as CSV", kTumbitsGroup);
  addPath(app, "--snapshot", o.snapshot, "the world surface at the end, as a PNG", kTumbitsGroup);
  addPath(app, "--plot", o.plot, "the colony averages over the rankings, as a PNG chart",
          kTumbitsGroup);
  addPath(app, "--lineage", o.lineage,
          "every genome's making (parents, operator, cycle) as CSV, written as the run goes",
          kTumbitsGroup);
  app.add_flag("--lineage-summary", o.lineageSummary,
               "print per colony the lineage events of each kind and the deepest surviving line")
      ->group(kTumbitsGroup);
  addPath(app, "--movie", o.movie,
          "the whole world surface as an MP4 movie (H.264): a frame before the first pass and "
          "one after every --movie-every passes",
          kTumbitsGroup);
  addChecked(
      app, "--movie-every",
      [&o](const std::string& v) {
        o.movieEvery = wholeOrRefuse("--movie-every", v, 1, kMaxCount);
      },
      "N", "passes per movie frame (default 1)", kTumbitsGroup);
  addChecked(
      app, "--movie-fps",
      [&o](const std::string& v) {
        o.movieFps = static_cast<int>(
            wholeOrRefuse("--movie-fps", v, MovieWriter::kMinFps, MovieWriter::kMaxFps));
      },
      "F", "frames per second the movie plays at (default 30)", kTumbitsGroup);

  // The CA alone.
  CaBatchOptions& ca = o.ca;
  // ca is a local reference, but a lambda that captures it refers to o.ca itself and so stays
  // valid after declare returns. The range follows kCaRules, while the rule names in the help are
  // plain text to be extended by hand.
  addChecked(
      app, "--ca-rule",
      [&ca](const std::string& v) {
        ca.rule = static_cast<int>(wholeOrRefuse("--ca-rule", v, 0, kCaRules - 1));
      },
      "R",
      "rule: 0 Rug, 1 Life, 2 Brain, 3 Faders, 4 Zhabotinsky, 5 Melt, 6 Vote, 7 Lambda, 8 Ranch",
      kCaGroup);
  addChecked(
      app, "--ca-size",
      [&ca](const std::string& v) {
        long w = 0, h = 0;
        // parseSize has to come first: it sets w and h and bounds each side before they are
        // multiplied. 62x64 is refused because 62 % 4 is 2.
        if (!parseSize(v, kCaMinSide, kCaCapacity, w, h) || w % 4 != 0 || h % 4 != 0 ||
            w * h > kCaCapacity)
          refuse("--ca-size", "wants WxH, multiples of 4, at least " + std::to_string(kCaMinSide) +
                                  " each, at most " + std::to_string(kCaCapacity) +
                                  " cells, not '" + v + "'");
        ca.width = static_cast<int>(w);
        ca.height = static_cast<int>(h);
      },
      "WxH", "grid size in cells (default 64x64 or the size of --ca-cells-in)", kCaGroup);
  addChecked(
      app, "--generations",
      [&ca](const std::string& v) {
        ca.generations = wholeOrRefuse("--generations", v, 0, kMaxCount);
      },
      "G", "CA generations to run (default 0)", kCaGroup);
  addChecked(
      app, "--ca-wrap",
      [&ca](const std::string& v) {
        if (v != "on" && v != "off") refuse("--ca-wrap", "wants on or off, not '" + v + "'");
        ca.wrap = v == "on" ? 1 : 0;
      },
      "on|off", "torus (default) or fixed outermost rows and columns", kCaGroup);
  addPath(app, "--ca-cells-in", ca.cellsIn,
          "start cells: one line per row, top row first, numbers 0..255 separated by single "
          "spaces (default: seeded)",
          kCaGroup);
  addPath(app, "--ca-cells-out", ca.cellsOut,
          "write the cells after the last generation, same format", kCaGroup);

  // Written out by hand, so the Tumbits summary keys have to follow the printf in main and the
  // exit statuses the BatchExit values.
  app.footer(
      "Prints one summary line:\n"
      "  cycles= seconds= cycles_per_second= seed= breedings= green= red= blue= genes=\n"
      "  (green, red, blue: the colony means at the last ranking of the run, -32001 for a\n"
      "  colony that was empty then; the means at the end when the run ranked none)\n"
      "or, for the CA alone:\n"
      "  ca_rule= size= wrap= generations= seconds= generations_per_second=\n"
      "  non_zero_cells= seed=\n\n"
      "Exit status: 0 done, 1 an output file could not be written, 2 usage error,\n"
      "3 a file to load was refused, 4 a --breedings run reached its cycle limit before\n"
      "its rankings (its outputs are written).");
}

// The first option of `group` that was given, or null.
const CLI::Option* firstGiven(const CLI::App& app, const char* group) {
  // First means first declared, not first typed: with --save a --load b the result is --load.
  for (const CLI::Option* opt : app.get_options())
    if (opt->get_group() == group && opt->count() > 0) return opt;
  return nullptr;
}

}  // namespace

std::string batchFieldList() {
  std::string out =
      "The names tumbits-batch --set NAME=VALUE takes, in the order of a params file, with\n"
      "the values a loaded file may hold. tumbits.NAME sets a trait of every active Tumbit,\n"
      "tumbit.K.NAME that of entry K of the update order (from 0).\n\n";
  for (const ParamName& p : settableParams()) {
    std::string line = p.name;
    // Pads the name to column 32, or to two spaces past a longer name: 10 characters are padded to
    // 32, 31 characters to 33.
    line.resize(std::max<size_t>(line.size() + 2, 32), ' ');
    out += line + std::to_string(p.field->lo) + ".." + std::to_string(p.field->hi);
    // The null test has to come first, since what is then compared and appended as a string.
    if (p.field->what && p.name != p.field->what) out += std::string("  ") + p.field->what;
    out += "\n";
  }
  return out;
}

BatchParse parseBatchArgs(int argc, const char* const* argv, BatchOptions& o,
                          std::string& message) {
  CLI::App app("Runs a Tumbits experiment without a window.", "tumbits-batch");
  app.formatter(std::make_shared<HelpFormatter>());
  declare(app, o);
  // Every exception caught here derives from CLI::ParseError, help and version included, so the
  // general handler has to stay last or it would turn --help into a refusal.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    message = helpText(app);
    return BatchParse::Help;
  } catch (const CLI::CallForVersion& e) {
    message = e.what();
    return BatchParse::Help;
  } catch (const CLI::ExtrasError& e) {
    message = "unknown argument";
    for (const std::string& w : app.remaining()) message += " " + w;
    message += " (see --help)";
    return BatchParse::Refused;
  } catch (const CLI::ArgumentMismatch& e) {
    // Reached by a value option given twice or left without its value; --set may repeat because of
    // its TakeAll policy.
    message = std::string(e.what()) + " (each option is given once, with one value)";
    return BatchParse::Refused;
  } catch (const CLI::ParseError& e) {
    message = e.what();
    return BatchParse::Refused;
  }
  // The CA run has no switch of its own: giving any option of its group selects it, even
  // --generations 0.
  o.ca.active = firstGiven(app, kCaGroup) != nullptr;
  if (o.ca.active) {
    if (const CLI::Option* t = firstGiven(app, kTumbitsGroup)) {
      message = t->get_name() + " is for the Tumbits run and cannot go with " +
                firstGiven(app, kCaGroup)->get_name() + ", which runs the cellular automaton alone";
      return BatchParse::Refused;
    }
  }
  for (const char* name : {"--movie-every", "--movie-fps"}) {
    // Asks the parser for the count because the value cannot tell: --movie-fps 30 equals the
    // default.
    if (app.count(name) > 0 && o.movie.empty()) {
      message = std::string(name) + " needs --movie to write its frames to";
      return BatchParse::Refused;
    }
  }
  if (o.every > 0 && o.csv.empty() && o.csvLong.empty()) {
    message = "--every needs --csv or --csv-long to write its rows to";
    return BatchParse::Refused;
  }
  // Stops an oversized run before it starts: --cycles 1000 --every 10 counts as 100 rows. Rows at
  // rankings are not counted, and without --cycles there is no estimate; in both cases
  // BatchMeasures applies the limit while the run goes.
  if (o.every > 0 && o.cycles > 0 && o.cycles / o.every > kMaxMeasureRows) {
    message = "--every " + std::to_string(o.every) + " over --cycles " + std::to_string(o.cycles) +
              " makes more than " + std::to_string(kMaxMeasureRows) + " rows; measure less often";
    return BatchParse::Refused;
  }
  return BatchParse::Run;
}

}  // namespace tumbits
