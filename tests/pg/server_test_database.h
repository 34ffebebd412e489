#pragma once
// A test against the private PostgreSQL server that shared_journal_test.sh
// starts (its superuser's connection string is in PX3_TEST_PG_ADMIN), in a
// database of the test's own, made afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "journal/pg_connection.h"

namespace px3 {

class ServerTestDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* admin = std::getenv("PX3_TEST_PG_ADMIN");
    ASSERT_NE(admin, nullptr) << "run through tests/pg/shared_journal_test.sh";
    admin_ = admin;
    const std::string name =
        std::string("t_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    database_ = name.substr(0, 60);
    journal::PgConnection server(admin_ + " dbname=postgres");
    server.Run("DROP DATABASE IF EXISTS \"" + database_ + "\" WITH (FORCE)");
    server.Run("CREATE DATABASE \"" + database_ + "\"");
  }
  // The superuser's connection string, on the test's database.
  std::string Target() const { return admin_ + " dbname=" + database_; }
  journal::PgConnection Admin() const { return journal::PgConnection(Target()); }

  std::string admin_;
  std::string database_;
};

}  // namespace px3
