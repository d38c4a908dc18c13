#pragma once
// tumbits-sweep collect: every run's long measures in one tidy table, and a
// chart per measure of each setting's mean over its repetitions.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tumbits {

// One CSV line split into its fields ("..." fields may hold commas and "").
std::vector<std::string> splitCsvLine(const std::string& line);
// A field as CSV writes it: quoted when it holds a comma, quote or space.
std::string csvField(const std::string& field);

// Mean with its 95 % confidence interval (Student's t over n - 1 degrees of
// freedom); with one value the interval is the value itself.
struct MeanBand {
  double mean = 0, low = 0, high = 0;
  int n = 0;
};
MeanBand meanBand(const std::vector<double>& values);
// The two-sided 95 % quantile of Student's t with `df` degrees of freedom.
double studentT975(int df);

// One line of a chart: a setting's (or colony's) mean over the x values.
struct ChartSeries {
  std::string label;
  int colony = 0;  // 0 Green, 1 Red, 2 Blue: the panel it is drawn in
  std::map<long, MeanBand> points;
};
struct Chart {
  std::string title;
  std::string xLabel;
  std::vector<ChartSeries> series;
};
bool writeChart(const Chart& chart, const std::string& path, std::string* why);

// Reads OUTDIR/manifest.csv and each run's long CSV; writes OUTDIR/results.csv
// and OUTDIR/chart-MEASURE.png. Messages go to `err`. Returns 0 when every
// run was collected, 1 when some were missing or a file could not be
// written, 2 when OUTDIR holds no manifest.
int collectSweep(const std::string& outdir, FILE* err);

}  // namespace tumbits
