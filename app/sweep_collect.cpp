/*
 * Gathers the results of a sweep, whole or partial. The manifest gives the runs and their
 * variables; each run's long CSV is copied row by row into one table, while its values are also
 * grouped by measure, setting, colony and x. meanBand then reduces the repetitions in a group to a
 * mean with its interval, and writeChart draws one picture per measure. Runs without results are
 * reported, skipped and reflected in the return status.
 */
#include "sweep_collect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "core/safe_file.h"
#include "sweep_plan.h"

namespace tumbits {

std::vector<std::string> splitCsvLine(const std::string& line) {
  // Starts with one field, so n unquoted commas give n + 1 fields and an empty line gives one
  // empty field.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one, so "a""b" yields a"b; the second one is
      // skipped.
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        out.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        out.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      out.emplace_back();
    } else if (c != '\r') {
      out.back() += c;
    }
  }
  return out;
}

std::string csvField(const std::string& f) {
  if (f.find_first_of(",\" \n") == std::string::npos) return f;
  std::string q = "\"";
  // Inner quotes are doubled, so a "b" is written as "a ""b"""; splitCsvLine undoes it.
  for (char c : f) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

double studentT975(int df) {
  // Two-sided 95 % points of Student's t, from the standard tables.
  static const double kT[] = {0,     12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365,
                              2.306, 2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131,
                              2.120, 2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069,
                              2.064, 2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
  // Below one degree of freedom there is no quantile; past this line the index into kT stays
  // within 1..30.
  if (df < 1) return 0;
  if (df <= 30) return kT[df];
  if (df <= 40) return 2.021;
  if (df <= 60) return 2.000;
  if (df <= 120) return 1.980;
  return 1.960;
}

MeanBand meanBand(const std::vector<double>& v) {
  MeanBand b;
  b.n = static_cast<int>(v.size());
  if (b.n == 0) return b;
  double sum = 0;
  for (double x : v) sum += x;
  b.mean = sum / b.n;
  double ss = 0;
  for (double x : v) ss += (x - b.mean) * (x - b.mean);
  // The standard error times the t quantile. For 1, 2, 3 the mean is 2 and ss is 2; sqrt(2 / 2 /
  // 3) = 0.577 times 4.303 is 2.48, so the band is -0.48..4.48.
  const double half = b.n > 1 ? studentT975(b.n - 1) * std::sqrt(ss / (b.n - 1) / b.n) : 0.0;
  b.low = b.mean - half;
  b.high = b.mean + half;
  return b;
}

namespace {

bool readLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return true;
}

}  // namespace

int collectSweep(const std::string& outdir, FILE* err) {
  std::vector<std::string> manifest;
  if (!readLines(outdir + "/manifest.csv", manifest) || manifest.empty()) {
    std::fprintf(err, "tumbits-sweep: %s/manifest.csv cannot be read: no sweep there\n",
                 outdir.c_str());
    return 2;
  }
  const std::vector<std::string> head = splitCsvLine(manifest[0]);
  // run, seed, the variables, version, command.
  if (head.size() < 4 || head[0] != "run" || head[1] != "seed" ||
      head[head.size() - 2] != "version") {
    std::fprintf(err, "tumbits-sweep: %s/manifest.csv is not a sweep manifest\n", outdir.c_str());
    return 2;
  }
  // Relies on the four columns required above; what lies between the first two and the last two is
  // a variable.
  const std::vector<std::string> vars(head.begin() + 2, head.end() - 2);

  std::string table = "run,seed";
  for (const std::string& v : vars) table += "," + csvField(v);
  table += ",cycle,breedings,at,colony,measure,value\n";

  // measure -> (setting, colony) -> x -> values over the repetitions
  struct Key {
    std::string setting;
    int colony;
    // Orders by setting, then colony, so that equal pairs from different repetitions meet in one
    // group.
    bool operator<(const Key& o) const {
      return setting != o.setting ? setting < o.setting : colony < o.colony;
    }
  };
  std::map<std::string, std::map<Key, std::map<long, std::vector<double>>>> every, ranking;
  std::vector<std::string> settingsInOrder;
  int missing = 0, collected = 0;
  for (size_t i = 1; i < manifest.size(); ++i) {
    if (manifest[i].empty()) continue;
    const std::vector<std::string> row = splitCsvLine(manifest[i]);
    // A row of another width is passed over, since the code below indexes it by the header's
    // columns.
    if (row.size() != head.size()) continue;
    std::string setting, prefix = csvField(row[0]) + "," + csvField(row[1]);
    for (size_t k = 0; k < vars.size(); ++k) {
      // Variables a and b with values 1 and 2 give the setting a=1, b=2, which repetitions share
      // because the seed is left out.
      setting += (k ? ", " : "") + vars[k] + "=" + row[2 + k];
      prefix += "," + csvField(row[2 + k]);
    }
    if (setting.empty()) setting = "all runs";
    // The maps sort by text; this list keeps the manifest's order for the charts.
    if (std::find(settingsInOrder.begin(), settingsInOrder.end(), setting) == settingsInOrder.end())
      settingsInOrder.push_back(setting);
    std::vector<std::string> lines;
    if (!readLines(outdir + "/runs/" + row[0] + "/" + kSweepLongCsv, lines) || lines.empty()) {
      std::fprintf(err, "tumbits-sweep: run %s has no results yet; left out\n", row[0].c_str());
      ++missing;
      continue;
    }
    ++collected;
    for (size_t j = 1; j < lines.size(); ++j) {
      const std::vector<std::string> f = splitCsvLine(lines[j]);
      if (f.size() != 6) continue;
      // Added before the colony is looked up: a row of an unknown colony still reaches the table,
      // but not the charts.
      table += prefix + "," + lines[j] + "\n";
      static const std::map<std::string, int> kColony = {{"green", 0}, {"red", 1}, {"blue", 2}};
      const auto c = kColony.find(f[3]);
      if (c == kColony.end()) continue;
      const bool atEvery = f[2] == "every";
      // Cadence rows are placed by cycle, the others by breedings.
      const long x = std::atol((atEvery ? f[0] : f[1]).c_str());
      (atEvery ? every : ranking)[f[4]][{setting, c->second}][x].push_back(std::atof(f[5].c_str()));
    }
  }

  int status = missing > 0 ? 1 : 0;
  std::string why;
  if (!writeFileReplacing(outdir + "/results.csv", table, &why)) {
    std::fprintf(err, "tumbits-sweep: cannot write %s/results.csv: %s\n", outdir.c_str(),
                 why.c_str());
    status = 1;
  }
  // Charts over the cycles when the runs were measured by a cadence, over
  // the rankings otherwise.
  const bool byCycle = !every.empty();
  // With both kinds of row present, the ranking ones appear only in results.csv.
  const auto& source = byCycle ? every : ranking;
  for (const auto& [measure, groups] : source) {
    Chart chart;
    chart.title = measure + ": mean of the repetitions with 95% confidence band";
    chart.xLabel = byCycle ? "cycle" : "breeding";
    for (const std::string& setting : settingsInOrder) {
      for (int c = 0; c < 3; ++c) {
        const auto g = groups.find({setting, c});
        if (g == groups.end()) continue;
        ChartSeries s{setting, c, {}};
        for (const auto& [x, values] : g->second) s.points[x] = meanBand(values);
        chart.series.push_back(std::move(s));
      }
    }
    const std::string path = outdir + "/chart-" + measure + ".png";
    // A chart that fails does not hold back the rest.
    if (!writeChart(chart, path, &why)) {
      std::fprintf(err, "tumbits-sweep: cannot write %s: %s\n", path.c_str(), why.c_str());
      status = 1;
    }
  }
  std::fprintf(err, "tumbits-sweep: collected %d runs into %s/results.csv%s\n", collected,
               outdir.c_str(), missing ? " (some runs missing)" : "");
  return status;
}

}  // namespace tumbits
