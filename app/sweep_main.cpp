// tumbits-sweep: expands a plan into tumbits-batch runs, has GNU parallel
// (on this machine or over ssh) or Slurm run those not yet complete, and
// collects what they wrote. It schedules nothing itself: the executors do.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "batch_args.h"
#include "cli_help.h"
#include "core/safe_file.h"
#include "sweep_collect.h"
#include "sweep_plan.h"

// POSIX leaves this declaration to the program; run passes it on so that children inherit the
// environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace tumbits;

// kUsage also covers failures before any run is started, such as a folder that cannot be made, a
// plan that differs from the one kept, or a setting that tumbits-batch refuses.
enum SweepExit : int { kAllComplete = 0, kRunsFailed = 1, kUsage = 2 };

// Filled by main from the command line and only read by sweep and slurmScript. An empty batch
// means the program beside this one, and empty hosts means this machine.
struct SweepOptions {
  std::string plan;
  std::string outdir;
  std::string batch;
  int jobs = 0;  // 0: every core
  std::string hosts;
  bool slurm = false;
  bool submit = false;
  std::vector<std::string> sbatchOptions;
};

// Runs argv[0] with its arguments in `dir`, waits; stdout into `out` when
// given. Returns the exit status, or -1 when it could not be started.
int run(const std::vector<std::string>& argv, std::string* out = nullptr,
        std::string* err = nullptr) {
  // -1 marks a stream that is not captured; the child then shares this program's own.
  int pipes[2][2] = {{-1, -1}, {-1, -1}};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  std::string* into[2] = {out, err};
  for (int k = 0; k < 2; ++k) {
    if (!into[k]) continue;
    if (pipe(pipes[k]) != 0) return -1;
    // In the child the write end becomes its stdout or stderr; the read end belongs to the parent
    // alone.
    posix_spawn_file_actions_adddup2(&actions, pipes[k][1], k == 0 ? STDOUT_FILENO : STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipes[k][0]);
  }
  std::vector<char*> args;
  // posix_spawnp takes char* but does not write to the words; argv keeps them alive during the
  // call.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // The p variant searches PATH for a name without a slash, which is how parallel and sbatch are
  // found. Errors come back as the return value, not through errno.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copies of the write ends must be closed, or the readers would never see end of
  // file and the joins below would hang.
  for (int k = 0; k < 2; ++k)
    if (pipes[k][1] >= 0) close(pipes[k][1]);
  // Both pipes are drained at once, so that neither can fill and stall the child.
  std::thread readers[2];
  for (int k = 0; k < 2; ++k) {
    if (pipes[k][0] < 0) continue;
    // Each thread appends to its own string and closes its own descriptor, so no lock is needed;
    // the strings may be read once the threads are joined.
    readers[k] = std::thread([fd = pipes[k][0], s = into[k]] {
      char buf[4096];
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) s->append(buf, static_cast<size_t>(n));
      close(fd);
    });
  }
  for (std::thread& t : readers)
    if (t.joinable()) t.join();
  // Looked at only after the joins, because destroying a running std::thread ends the program.
  // When the start failed, the closed write ends let the readers finish at once.
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  // A child ended by a signal is reported as shells do, 128 plus its number: signal 9 gives 137.
  // That keeps it apart from -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string commandLine(const std::vector<std::string>& words) {
  std::string s;
  for (const std::string& w : words) s += (s.empty() ? "" : " ") + shellQuote(w);
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

bool readText(const std::string& path, std::string& text) {
  std::string why;
  return readWholeFile(path, text, &why);
}

// Keeps `text` at `path`; false when another text is already there, with
// `differs` saying what that means.
bool keepOrMatch(const std::string& path, const std::string& text, std::string& error,
                 const char* differs = "this folder holds another plan's runs; use a new one") {
  std::string old;
  if (fs::exists(path)) {
    // The comparison is byte for byte, so even a changed comment in a plan counts as another plan;
    // a file that cannot be read counts as different too.
    if (!readText(path, old) || old != text) {
      error = path + " differs: " + differs;
      return false;
    }
    return true;
  }
  return writeFileReplacing(path, text, &error);
}

// Judged by the presence of the run's output files alone, not by its exit status or their
// contents. Both the choice of runs to start and the final count of failures rest on this.
bool complete(const std::string& outdir, const SweepRun& r) {
  for (const std::string& f : sweepRunOutputs(r))
    if (!fs::is_regular_file(outdir + "/" + f)) return false;
  return true;
}

std::string lastLines(const std::string& path, int most) {
  std::string text;
  if (!readText(path, text)) return "";
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::string out;
  // With 8 lines and most 5 the loop starts at index 3; with 5 or fewer it starts at 0, which also
  // keeps the unsigned subtraction from wrapping.
  for (size_t i = lines.size() > static_cast<size_t>(most) ? lines.size() - most : 0;
       i < lines.size(); ++i)
    out += "    " + lines[i] + "\n";
  return out;
}

std::string defaultBatch() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable /proc link the bare name is returned, and run then looks for it on PATH.
  return ec ? "tumbits-batch" : (self.parent_path() / "tumbits-batch").string();
}

std::string slurmScript(const SweepOptions& o, const std::string& outdir, size_t tasks) {
  std::string s =
      "#!/bin/bash\n"
      "# Written by tumbits-sweep: one array task per run not yet complete; task i runs\n"
      "# line i of jobs.txt (each line one tumbits-batch command, as the manifest gives it).\n"
      "#SBATCH --job-name=tumbits-sweep\n"
      "#SBATCH --array=1-" +
      std::to_string(tasks) +
      "\n"
      "#SBATCH --ntasks=1\n"
      "#SBATCH --cpus-per-task=1\n"
      "#SBATCH --chdir=" +
      outdir +
      "\n"
      "#SBATCH --output=" +
      outdir + "/slurm/task-%a.log\n";
  // The extra options have to stand before the first command, since sbatch stops reading #SBATCH
  // lines there.
  for (const std::string& extra : o.sbatchOptions) s += "#SBATCH " + extra + "\n";
  // Fetches the task's own line and replaces the script's shell with it, so the task ends with the
  // exit status of the run.
  s += "line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" " + shellQuote(outdir + "/jobs.txt") +
       ")\n"
       "exec bash -c \"$line\"\n";
  return s;
}

// Prepares the folder, checks each setting, starts the runs that are not complete and then looks
// at their files again. The order matters: plan, base and manifest are matched against the folder
// before anything is run in it, so a repeated call resumes the same sweep or is refused.
int sweep(const SweepOptions& o) {
  SweepPlan plan;
  std::string error;
  if (!readSweepPlan(o.plan, plan, error)) {
    std::fprintf(stderr, "tumbits-sweep: %s\n", error.c_str());
    return kUsage;
  }
  std::error_code ec;
  // An existing folder is no error, which is what lets a sweep be resumed.
  fs::create_directories(fs::path(o.outdir) / "runs", ec);
  if (ec) {
    std::fprintf(stderr, "tumbits-sweep: cannot make %s: %s\n", o.outdir.c_str(),
                 ec.message().c_str());
    return kUsage;
  }
  // canonical needs a path that exists, so it follows the creation. The absolute result is what
  // the job lines change into, from whatever directory an executor starts them.
  const std::string outdir = fs::canonical(o.outdir).string();

  // The folder keeps the plan and its base file, and every command refers to
  // them there: a line of the manifest reruns alone, and a resumed sweep
  // cannot mix the runs of two plans.
  std::string planText;
  if (!readText(o.plan, planText) || !keepOrMatch(outdir + "/plan.toml", planText, error)) {
    // An empty error means that the plan itself could not be read, so its path is shown instead.
    std::fprintf(stderr, "tumbits-sweep: %s\n", error.empty() ? o.plan.c_str() : error.c_str());
    return kUsage;
  }
  if (!plan.base.empty()) {
    std::string baseText;
    if (!readText(plan.base, baseText)) {
      std::fprintf(stderr, "tumbits-sweep: the plan's base %s cannot be read\n", plan.base.c_str());
      return kUsage;
    }
    // The copy has a fixed name with the old extension, so a base of configs/world.toml is kept as
    // base.toml.
    const std::string name = "base" + fs::path(plan.base).extension().string();
    if (!keepOrMatch(outdir + "/" + name, baseText, error)) {
      std::fprintf(stderr, "tumbits-sweep: %s\n", error.c_str());
      return kUsage;
    }
    // From here on the arguments are built with the copy's relative name, which resolves only from
    // inside outdir; hence the directory change for the checks and the cd in each job line.
    plan.base = name;
  }

  // A path given by the user is made absolute because the program is later started from outdir.
  const std::string batch = o.batch.empty() ? defaultBatch() : fs::absolute(o.batch).string();
  std::string version;
  // Serves twice: it proves that the program starts, and its output goes into each manifest row.
  if (run({batch, "--version"}, &version) != 0) {
    std::fprintf(stderr, "tumbits-sweep: %s --version did not run; give the program with --batch\n",
                 batch.c_str());
    return kUsage;
  }
  version = trimmed(version);

  const std::vector<SweepRun> runs = expandSweep(plan);
  // The columns must stay in the order collectSweep relies on: run, seed, the variables, version,
  // command.
  std::string manifest = "run,seed";
  for (const SweepVariable& v : plan.variables) manifest += "," + csvField(v.name);
  manifest += ",version,command\n";
  for (const SweepRun& r : runs) {
    std::vector<std::string> words = {batch};
    for (const std::string& a : sweepRunArguments(plan, r)) words.push_back(a);
    manifest += r.id + "," + std::to_string(r.seed);
    for (const std::string& v : r.values) manifest += "," + csvField(v);
    manifest += "," + csvField(version) + "," + csvField(commandLine(words)) + "\n";
  }
  // Path and version are part of each row, so resuming with another tumbits-batch makes the text
  // differ and is refused before any run is started.
  if (!keepOrMatch(outdir + "/manifest.csv", manifest, error,
                   "its runs were made by another tumbits-batch (path or version); resume with "
                   "that one (--batch) or use a new folder")) {
    std::fprintf(stderr, "tumbits-sweep: %s\n", error.c_str());
    return kUsage;
  }

  // Each setting once through tumbits-batch's own checks, for no cycles: a
  // bad value is refused now, with its reason, not in every run later.
  int lastSetting = -1;
  for (const SweepRun& r : runs) {
    // Repetitions that follow one another share a setting and are checked once; a setting that
    // came back later would merely be checked again.
    if (r.setting == lastSetting) continue;
    lastSetting = r.setting;
    std::vector<std::string> words = {batch};
    for (const std::string& a : sweepRunArguments(plan, r, true)) words.push_back(a);
    std::string out, err;
    // The current directory belongs to the whole process, so it is switched just for this child
    // and put back before any other path is used. Both streams are captured, and stderr is shown
    // only on refusal.
    const int status = [&] {
      const fs::path here = fs::current_path();
      fs::current_path(outdir);
      const int s = run(words, &out, &err);
      fs::current_path(here);
      return s;
    }();
    if (status != 0) {
      std::fprintf(stderr, "tumbits-sweep: run %s is refused by tumbits-batch (status %d):\n%s",
                   r.id.c_str(), status, err.c_str());
      return kUsage;
    }
  }

  // Holds pointers into runs, which is const and outlives them.
  std::vector<const SweepRun*> pending;
  std::string jobs;
  for (const SweepRun& r : runs) {
    if (complete(outdir, r)) continue;
    pending.push_back(&r);
    const std::string dir = "runs/" + r.id;
    fs::create_directories(outdir + "/" + dir, ec);
    // A status left by an earlier attempt would otherwise be reported for this one if it never got
    // to write its own.
    fs::remove(outdir + "/" + dir + "/exit-status", ec);
    std::vector<std::string> words = {batch};
    for (const std::string& a : sweepRunArguments(plan, r)) words.push_back(a);
    // One line per run, as both executors take a line for a job. The redirections are relative to
    // outdir, hence the cd first; the status is saved in s so that it can be written to
    // exit-status and still be passed on to the executor.
    jobs += "cd " + shellQuote(outdir) + " && " + commandLine(words) + " > " + dir +
            "/stdout.txt 2> " + dir + "/stderr.txt; s=$?; echo $s > " + dir +
            "/exit-status; exit $s\n";
  }
  std::fprintf(stderr, "tumbits-sweep: %zu runs, %zu complete, %zu to run\n", runs.size(),
               runs.size() - pending.size(), pending.size());
  // With nothing left to run, jobs.txt stays as the last attempt wrote it.
  if (pending.empty()) return kAllComplete;
  if (!writeFileReplacing(outdir + "/jobs.txt", jobs, &error)) {
    std::fprintf(stderr, "tumbits-sweep: %s\n", error.c_str());
    return kRunsFailed;
  }

  if (o.slurm) {
    // Slurm does not create the folder of its log files, so it has to exist before the tasks
    // start.
    fs::create_directories(outdir + "/slurm", ec);
    const std::string script = outdir + "/sweep.sbatch";
    if (!writeFileReplacing(script, slurmScript(o, outdir, pending.size()), &error)) {
      std::fprintf(stderr, "tumbits-sweep: %s\n", error.c_str());
      return kRunsFailed;
    }
    // Without --submit, success means that the script was written; the runs are counted the next
    // time the sweep is called.
    if (!o.submit) {
      std::fprintf(stderr, "tumbits-sweep: wrote %s; submit it with: sbatch %s\n", script.c_str(),
                   script.c_str());
      return kAllComplete;
    }
    std::fprintf(stderr, "tumbits-sweep: sbatch --wait %s\n", script.c_str());
    // --wait returns once the array's tasks have ended. Only a failure to start is handled here;
    // failed tasks are found below by their files.
    const int status = run({"sbatch", "--wait", script});
    if (status < 0) {
      std::fprintf(stderr, "tumbits-sweep: sbatch could not be started\n");
      return kRunsFailed;
    }
  } else {
    std::vector<std::string> words = {"parallel", "--will-cite", "--joblog",
                                      outdir + "/joblog.txt"};
    // Without the option GNU parallel runs one job per core.
    if (o.jobs > 0) words.insert(words.end(), {"--jobs", std::to_string(o.jobs)});
    if (!o.hosts.empty()) {
      // Each host must see tumbits-batch and this folder at the same paths
      // (a shared file system): the commands refer to both by absolute path.
      words.insert(words.end(), {"--sshloginfile", fs::absolute(o.hosts).string()});
    }
    // The progress bar redraws itself, so it is left out when stderr goes to a file or a pipe.
    if (isatty(STDERR_FILENO)) words.push_back("--bar");
    // The four colons make parallel read its arguments from the file; as no command is given, each
    // line is itself the command.
    words.insert(words.end(), {"::::", outdir + "/jobs.txt"});
    // A status above zero may just mean that some jobs failed, so it is left to the loop below,
    // which can name them.
    if (run(words) < 0) {
      std::fprintf(stderr,
                   "tumbits-sweep: GNU parallel could not be started (apt-get install "
                   "parallel)\n");
      return kRunsFailed;
    }
  }

  // Only the runs started this time are looked at; the others were complete before.
  int failed = 0;
  for (const SweepRun* r : pending) {
    if (complete(outdir, *r)) continue;
    ++failed;
    std::string status;
    // The result is not checked: a run stopped before its last commands leaves no status, and an
    // empty one is shown as "did not finish".
    readText(outdir + "/runs/" + r->id + "/exit-status", status);
    std::vector<std::string> words = {batch};
    for (const std::string& a : sweepRunArguments(plan, *r)) words.push_back(a);
    std::fprintf(stderr, "tumbits-sweep: run %s failed (%s): %s\n%s", r->id.c_str(),
                 status.empty() ? "did not finish" : ("exit " + trimmed(status)).c_str(),
                 commandLine(words).c_str(),
                 lastLines(outdir + "/runs/" + r->id + "/stderr.txt", 5).c_str());
  }
  if (failed) {
    std::fprintf(stderr,
                 "tumbits-sweep: %d of %zu runs failed; run the sweep again to retry them\n",
                 failed, pending.size());
    return kRunsFailed;
  }
  std::fprintf(stderr, "tumbits-sweep: all %zu runs complete\n", runs.size());
  return kAllComplete;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("Runs a sweep plan as many tumbits-batch runs, or collects their results.",
               "tumbits-sweep");
  // Option descriptions start at column 26, leaving 80 - 26 = 54 characters a line.
  app.formatter(std::make_shared<HelpFormatter>(26));
  app.footer(
      "Usage: tumbits-sweep PLAN OUTDIR [options]   or   tumbits-sweep collect OUTDIR\n\n"
      "Exit status: 0 every run complete, 1 some runs failed (they are named with\n"
      "their command and error; run again to retry them), 2 usage error or refused plan.");
  // The parser holds references to these fields and fills them during parse, so o must outlive it.
  SweepOptions o;
  // Neither positional is marked as required, because collect is called without them; they are
  // checked by hand after parsing.
  app.add_option("plan", o.plan, "the sweep plan (TOML)")->type_name("PLAN");
  app.add_option("outdir", o.outdir, "the folder of the runs and results")->type_name("OUTDIR");
  app.add_option("--batch", o.batch, "the tumbits-batch to run (default: beside tumbits-sweep)")
      ->type_name("PATH");
  app.add_option_function<std::string>(
         "--jobs",
         [&o](const std::string& v) {
           long n = 0;
           // The error thrown here is a CLI::ParseError, so it reaches the handler below and ends
           // as a usage error like CLI11's own.
           if (!parseWhole(v, 1, 4096, n))
             throw CLI::ValidationError("--jobs wants a whole number 1..4096, not '" + v + "'");
           o.jobs = static_cast<int>(n);
         },
         "runs at once on each machine (default: one per core)")
      ->type_name("N");
  app.add_option("--hosts", o.hosts,
                 "run on the machines of FILE over ssh, one GNU parallel sshlogin a line "
                 "(tumbits-batch and OUTDIR at the same paths on each)")
      ->type_name("FILE");
  app.add_flag("--slurm", o.slurm, "write OUTDIR/sweep.sbatch, a Slurm job array");
  app.add_flag("--submit", o.submit, "with --slurm: submit it with sbatch and wait for it");
  // A vector option would otherwise go on taking the words after it: in --sbatch X PLAN OUTDIR it
  // would swallow the two positionals. Each further line therefore needs its own --sbatch.
  app.add_option("--sbatch", o.sbatchOptions,
                 "with --slurm: one more #SBATCH line, e.g. --sbatch=--partition=long; "
                 "repeatable")
      ->type_name("OPTION")
      ->allow_extra_args(false);

  std::string collectDir;
  CLI::App* collect = app.add_subcommand("collect", "one tidy CSV and a chart per measure");
  collect->add_option("outdir", collectDir, "the sweep's folder")->required()->type_name("OUTDIR");

  try {
    // CallForHelp derives from ParseError, so it has to be caught first, or --help would be
    // reported as a mistake.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::fputs(helpText(app).c_str(), stdout);
    return kAllComplete;
  } catch (const CLI::ParseError& e) {
    std::fprintf(stderr, "tumbits-sweep: %s (see --help)\n", e.what());
    return kUsage;
  }
  // Collecting needs none of the options below, so it branches off before they are checked.
  if (collect->parsed()) return collectSweep(collectDir, stderr);
  // The first conflict found is the one reported; the host file is tested here so that a wrong
  // name is refused before the output folder is made.
  const char* conflict =
      (o.submit || !o.sbatchOptions.empty()) && !o.slurm ? "--submit and --sbatch go with --slurm"
      : o.slurm && !o.hosts.empty() ? "--hosts and --slurm are two executors; choose one"
      : !o.hosts.empty() && !fs::is_regular_file(o.hosts) ? "--hosts names no file"
                                                          : nullptr;
  if (conflict) {
    std::fprintf(stderr, "tumbits-sweep: %s (see --help)\n", conflict);
    return kUsage;
  }
  if (o.plan.empty() || o.outdir.empty()) {
    std::fprintf(stderr, "tumbits-sweep: wants a PLAN and an OUTDIR (see --help)\n");
    return kUsage;
  }
  return sweep(o);
}
