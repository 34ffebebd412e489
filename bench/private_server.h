#pragma once
// The tests' private PostgreSQL server (tests/pg/pg_server.sh), for a
// benchmark: made and started in a scratch folder, answering only on a Unix
// socket there, stopped and removed with this object. Its superuser is
// trusted on the socket; "bench" gives its password from a pass file, as a
// workshop's benches do, and owns the databases made for px3.
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "journal/pg_connection.h"
#include "platform/process/command_runner.h"

namespace px3::bench {

class PrivateServer {
 public:
  PrivateServer() {
    char name[] = "/tmp/px3pgb.XXXXXX";  // short: a socket's path is limited
    if (mkdtemp(name) == nullptr) {
      problem_ = "no scratch folder for the server";
      return;
    }
    dir_ = name;
    chmod(dir_.c_str(), 0755);  // the server's own user goes through it
    const CommandResult started = Script("pg_start \"$1/server\"");
    if (!started.ok()) {
      problem_ = "no private PostgreSQL server: " + started.output + started.errors;
      while (!problem_.empty() && problem_.back() == '\n') problem_.pop_back();
      return;
    }
    running_ = true;
    std::random_device random;
    for (int i = 0; i < 4; ++i) password_ += std::to_string(random());
    try {
      journal::PgConnection(Admin("postgres"))
          .Run("CREATE ROLE bench LOGIN PASSWORD '" + password_ + "'");
    } catch (const journal::PgError& e) {
      problem_ = std::string("no role for the benches: ") + e.what();
      return;
    }
    std::ofstream(passFile()) << "*:*:*:bench:" << password_ << "\n";
    chmod(passFile().c_str(), 0600);
  }

  ~PrivateServer() {
    if (running_) Script("PG_BIN=$(pg_bin) && pg_stop \"$1/server\"");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  PrivateServer(const PrivateServer&) = delete;
  PrivateServer& operator=(const PrivateServer&) = delete;

  // Why the server cannot be used; empty when it can.
  const std::string& problem() const { return problem_; }

  // The superuser's connection string, on `database`.
  std::string Admin(const std::string& database) const {
    return "host=" + socket() + " user=px3admin dbname=" + database;
  }

  // A database of the benches made afresh; its connection string for them
  // (the password from PGPASSFILE=passFile()).
  std::string Workshop(const std::string& database) const {
    journal::PgConnection admin(Admin("postgres"));
    admin.Run("DROP DATABASE IF EXISTS " + database + " WITH (FORCE)");
    admin.Run("CREATE DATABASE " + database + " OWNER bench");
    return "host=" + socket() + " dbname=" + database + " user=bench";
  }
  std::filesystem::path passFile() const { return dir_ / "pgpass"; }

  // The server's time on `database` so far (statements run, and waits for
  // the client inside transactions), once the sessions on it have ended:
  // each session's figures reach the statistics when it ends.
  struct Busy {
    double ms = 0;
    long long transactions = 0;
  };
  Busy BusyOn(const std::string& database) const {
    journal::PgConnection admin(Admin("postgres"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (admin.Execute("SELECT count(*) FROM pg_stat_activity WHERE datname = $1", {database})
                   .Text(0, 0) != "0" &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const journal::PgResult row = admin.Execute(
        "SELECT active_time + idle_in_transaction_time, xact_commit + xact_rollback "
        "FROM pg_stat_database WHERE datname = $1",
        {database});
    if (row.rows() != 1) return {};
    return {.ms = std::stod(row.Text(0, 0)), .transactions = std::stoll(row.Text(0, 1))};
  }

 private:
  std::string socket() const { return (dir_ / "server").string(); }

  // Runs `command` after sourcing the tests' server script; $1 is the folder.
  CommandResult Script(const std::string& command) const {
    return RunCommand({"bash", "-c", "source \"$0\" && " + command,
                       PX3_SOURCE_DIR "/tests/pg/pg_server.sh", dir_.string()},
                      {.input = {}, .timeLimitMs = 120'000, .environment = {}});
  }

  std::filesystem::path dir_;
  std::string password_;
  std::string problem_;
  bool running_ = false;
};

}  // namespace px3::bench
