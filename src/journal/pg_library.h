#pragma once
// The PostgreSQL client library, loaded when px3 first needs it (a journal
// or a fleet queue shared on a server) rather than at every start: with its
// own dependencies (Kerberos, LDAP, TLS, ...) it would more than double the
// start of every command, most of which never talk to a server.
//
// px3 calls libpq's functions by their own names; pg_library.cpp defines
// them, each forwarding to the library's function, found on its first call.
// A function of libpq that px3 starts to use is added to that file.
#include <string>

namespace px3::journal {

// Why the PostgreSQL client library cannot be used here, in French; empty
// when it can. The first call loads it; a failure is kept.
const std::string& PostgresLibraryProblem();

// The same for the library file `soname`, loaded and let go again (tests).
std::string LibraryLoadProblem(const char* soname);

}  // namespace px3::journal
