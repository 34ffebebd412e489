// The built px3 listing a bench journal of 100 000 records (and of a
// million), beside the sqlite3 shell running the same statement on the same
// file, each run alone with its output thrown away, the two in turn.
// Figures, as ratios:
//   ListAll      `px3 journal`, the whole journal as a table; x_sqlite3: px3's
//                time / the shell's for the same SELECT (goal <= 1.3);
//                peak_mb: px3's peak memory (goal <= 25)
//   ListCsv      `px3 journal --csv`, the same
//   ListSerial   `px3 journal --serie N` (3 records of 100 000); x_sqlite3:
//                / the shell's indexed lookup of the same serial (goal <= 3)
//   ListAllOfAMillion  peak_mb, and x_peak: / the peak of 100 000 (1: the
//                memory does not grow with the journal)
// The journals are made once, in the temporary folder, and kept there for
// the next run (px3_journal_bench_N/).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "journal/sqlite_database.h"
#include "journal/sqlite_journal.h"

extern char** environ;

namespace px3 {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

// What px3 asks of SQLite for its whole listing (sqlite_journal.cpp).
constexpr const char* kColumns =
    "operation, started, ended, device, device_by_id, file, sha256, set_type, serial, outcome, "
    "reason, copy, version, login, host, uid, bench, lot, holder, rowid AS k";

// A journal of `count` records as a workshop's bench makes them: three
// operations a serial (read, program, verify), two benches, lots of 500.
std::filesystem::path Journal(int count) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("px3_journal_bench_" + std::to_string(count));
  const std::filesystem::path file = folder / std::string(journal::kJournalFileName);
  if (std::filesystem::exists(file)) return file;
  std::filesystem::create_directories(folder);
  const std::filesystem::path making = folder / "making.sqlite";
  std::filesystem::remove(making);
  {
    journal::SqliteJournalStore made(making, journal::JournalAccess::kWrite);
  }
  {
  journal::SqliteDatabase db(making, {});
  db.Execute("PRAGMA synchronous = OFF; BEGIN");
  journal::SqliteStatement insert = db.Prepare(
      "INSERT INTO records (operation, started, ended, device, device_by_id, file, sha256, "
      "set_type, serial, outcome, reason, copy, version, login, host, uid, bench, lot, holder, "
      "file_name, copy_name) VALUES (?1, ?2, ?3, ?4, NULL, ?5, ?6, 'ZA160', ?7, ?8, ?9, ?10, "
      "'1.0.0', 'technicien', 'etabli-2', ?11, ?12, ?13, ?14, lower(?15), lower(?16))");
  constexpr const char* kOperations[] = {"read", "program", "verify"};
  for (int i = 0; i < count; ++i) {
    const int set = i / 3;
    const std::string serial = std::to_string(100000 + set % 900000);
    const std::string lot(64, "0123456789abcdef"[(set / 500) % 16]);
    const int second = i * 7;
    char started[32], ended[32];
    std::snprintf(started, sizeof started, "2025-%02d-%02dT%02d:%02d:%02dZ",
                  1 + second / 2592000 % 12, 1 + second / 86400 % 28, second / 3600 % 24,
                  second / 60 % 60, second % 60);
    std::snprintf(ended, sizeof ended, "%.17s%02dZ", started, (second + 5) % 60);
    const std::string copy = "/atelier/lot/sauvegardes/" + std::string(started).substr(0, 10) +
                             "-" + std::to_string(i) + ".PX3";
    const std::string programmed = "/atelier/lot/" + serial + ".PX3";
    const bool failed = i % 37 == 0;
    int c = 1;
    insert.Bind(c++, kOperations[i % 3]);
    insert.Bind(c++, started);
    insert.Bind(c++, ended);
    insert.Bind(c++, i % 2 ? "/dev/ttyUSB0" : "/dev/ttyUSB1");
    insert.Bind(c++, programmed);
    insert.Bind(c++, std::string(64, "0123456789abcdef"[i % 16]));
    insert.Bind(c++, serial);
    insert.Bind(c++, failed ? "failed" : "succeeded");
    insert.BindOrNull(c++, failed ? "le poste n'a pas répondu" : "");
    insert.BindOrNull(c++, i % 3 == 0 ? copy : "");
    insert.Bind(c++, "uid-" + std::to_string(i));
    insert.Bind(c++, i % 2 ? "banc1" : "banc2");
    insert.Bind(c++, lot);
    insert.Bind(c++, "0 0 0");
    insert.Bind(c++, serial + ".px3");
    insert.BindOrNull(c++, i % 3 == 0 ? std::filesystem::path(copy).filename().string() : "");
    insert.Step();
    insert.Reset();
  }
  db.Execute("COMMIT; PRAGMA journal_mode = DELETE; VACUUM; PRAGMA journal_mode = WAL");
  }
  std::filesystem::rename(making, file);
  return file;
}

struct Ended {
  double ms = 0;
  double peakMb = 0;
  int status = -1;
};

// Runs `argv` with its output to /dev/null; its time and peak memory.
Ended Run(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
  std::vector<std::string> env;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const std::string entry(*e);
    if (entry.rfind("PX3_", 0) != 0 && entry.rfind("PG", 0) != 0 && entry.rfind("TZ=", 0) != 0)
      env.push_back(entry);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  const auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  std::vector<std::string> args = argv;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Ended ended;
  pid_t pid = -1;
  const auto start = std::chrono::steady_clock::now();
  const int error = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, pointers(args).data(),
                                 pointers(env).data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return ended;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  ended.ms = Ms(std::chrono::steady_clock::now() - start).count();
  ended.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ended;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Pair {
  std::vector<std::string> px3;   // arguments after the program
  std::string sql;                // what the shell runs for the same records
};

// px3 and the shell in turn, `state`'s iterations each; the medians.
void Compare(benchmark::State& state, int count, const Pair& pair) {
  const std::filesystem::path file = Journal(count);
  std::vector<std::string> px3 = {PX3_PROGRAM};
  px3.insert(px3.end(), pair.px3.begin(), pair.px3.end());
  const std::vector<std::string> environment = {"PX3_BACKUP_DIR=" + file.parent_path().string(),
                                                "TZ=Europe/Paris", "LANG=C.UTF-8"};
  const std::vector<std::string> shell = {"sqlite3", "-readonly", file.string(), pair.sql};
  std::vector<double> px3Ms, shellMs, peaks;
  for (auto _ : state) {
    const Ended ours = Run(px3, environment);
    const Ended theirs = Run(shell, environment);
    if (ours.status != 0 || theirs.status != 0) {
      state.SkipWithError("px3 or sqlite3 failed");
      return;
    }
    px3Ms.push_back(ours.ms);
    shellMs.push_back(theirs.ms);
    peaks.push_back(ours.peakMb);
    state.SetIterationTime(ours.ms / 1000.0);
  }
  state.counters["px3_ms"] = Median(px3Ms);
  state.counters["sqlite3_ms"] = Median(shellMs);
  state.counters["x_sqlite3"] = Median(px3Ms) / Median(shellMs);
  state.counters["peak_mb"] = *std::max_element(peaks.begin(), peaks.end());
}

const std::string kAll = std::string("SELECT ") + kColumns +
                         " FROM records ORDER BY started DESC, k DESC";

void ListAll(benchmark::State& state) { Compare(state, 100'000, {{"journal"}, kAll}); }
BENCHMARK(ListAll)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void ListCsv(benchmark::State& state) { Compare(state, 100'000, {{"journal", "--csv"}, kAll}); }
BENCHMARK(ListCsv)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

void ListSerial(benchmark::State& state) {
  Compare(state, 100'000,
          {{"journal", "--serie", "112345"},
           std::string("SELECT ") + kColumns +
               " FROM records WHERE serial = '112345' ORDER BY started DESC, k DESC"});
}
BENCHMARK(ListSerial)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void ListAllOfAMillion(benchmark::State& state) {
  const std::vector<std::string> environment = {"TZ=Europe/Paris", "LANG=C.UTF-8"};
  const auto peak = [&](int count) {
    const std::filesystem::path file = Journal(count);
    std::vector<std::string> env = environment;
    env.push_back("PX3_BACKUP_DIR=" + file.parent_path().string());
    return Run({PX3_PROGRAM, "journal"}, env);
  };
  double small = 0, large = 0;
  for (auto _ : state) {
    const Ended hundred = peak(100'000);
    const Ended million = peak(1'000'000);
    if (hundred.status != 0 || million.status != 0) {
      state.SkipWithError("px3 failed");
      return;
    }
    small = std::max(small, hundred.peakMb);
    large = std::max(large, million.peakMb);
    state.SetIterationTime(million.ms / 1000.0);
  }
  state.counters["peak_mb"] = large;
  state.counters["x_peak"] = large / small;
}
BENCHMARK(ListAllOfAMillion)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px3
