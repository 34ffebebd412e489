/*
 * Stands in for libpq at link time: it defines, under libpq's own names, the functions px3 calls,
 * and hands each call to the real library loaded at run time. A call goes from the definition
 * through Forward to ForwardToLibrary, which gets the library from Loaded, so whichever call comes
 * first triggers the loading. The one state shared is the library object kept in Loaded. A few
 * functions answer a null connection or result themselves, where a plain zero would read as good
 * news.
 */
#include "journal/pg_library.h"

#include <libpq-fe.h>

#include "platform/process/shared_library.h"

namespace px3::journal {
namespace {

// libpq's file name, whose number has stayed the same across its versions.
constexpr const char* kLibpq = "libpq.so.5";
constexpr const char* kLibpqPackage = "libpq5";

// Kept for the whole run: its functions may be called until the end.
const SharedLibrary& Loaded() {
  // A local static is initialised once, even when several threads arrive together, and the outcome
  // stays: a failed load is not tried again during the run.
  static const SharedLibrary library = LoadSharedLibrary(kLibpq, kLibpqPackage);
  return library;
}

// The library's function `name`, of the type of `Own`.
template <auto& Own>
auto Forward(const char* name, auto... args) {
  // Own supplies only the type, arguments and return, while `name` is what is looked up in the
  // library. The two must therefore name the same function, since a mismatch would compile and
  // call through the wrong type.
  return ForwardToLibrary<Own, Loaded>(name, args...);
}

}  // namespace

// The reference is to a member of the static object, so it stays valid for the whole run.
const std::string& PostgresLibraryProblem() { return Loaded().problem; }

// Works on a library object of its own, so the one Loaded keeps is left as it was. The package
// passed along is libpq's whatever `soname` is.
std::string LibraryLoadProblem(const char* soname) {
  SharedLibrary library = LoadSharedLibrary(soname, kLibpqPackage);
  Unload(library);
  return library.problem;
}

}  // namespace px3::journal

// The functions of libpq that px3 calls, with libpq's declarations.
using px3::journal::Forward;

// libpq-fe.h declares these functions extern "C", so the definitions below take C linkage and must
// keep the header's exact signatures for callers to link to them.
PGconn* PQconnectdbParams(const char* const* keywords, const char* const* values, int expandDbname) {
  return Forward<PQconnectdbParams>("PQconnectdbParams", keywords, values, expandDbname);
}
void PQfinish(PGconn* conn) { Forward<PQfinish>("PQfinish", conn); }
void PQreset(PGconn* conn) { Forward<PQreset>("PQreset", conn); }
ConnStatusType PQstatus(const PGconn* conn) {
  // CONNECTION_OK is the zero: without the library, no connection is made.
  return conn ? Forward<PQstatus>("PQstatus", conn) : CONNECTION_BAD;
}
// The zero of this type is PQTRANS_IDLE, which would pass a missing connection off as one ready
// for work, hence the explicit PQTRANS_UNKNOWN.
PGTransactionStatusType PQtransactionStatus(const PGconn* conn) {
  return conn ? Forward<PQtransactionStatus>("PQtransactionStatus", conn) : PQTRANS_UNKNOWN;
}
char* PQerrorMessage(const PGconn* conn) { return Forward<PQerrorMessage>("PQerrorMessage", conn); }
// Descriptor 0 is a valid one, usually standard input, so a missing connection gives -1 and a
// caller does not wait on the wrong file.
int PQsocket(const PGconn* conn) { return conn ? Forward<PQsocket>("PQsocket", conn) : -1; }
int PQserverVersion(const PGconn* conn) { return Forward<PQserverVersion>("PQserverVersion", conn); }
PQnoticeProcessor PQsetNoticeProcessor(PGconn* conn, PQnoticeProcessor processor, void* arg) {
  return Forward<PQsetNoticeProcessor>("PQsetNoticeProcessor", conn, processor, arg);
}
PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg) {
  // Written before the forward, so the caller's pointer is defined even if the call does not reach
  // libpq; a null `errmsg` is accepted.
  if (errmsg) *errmsg = nullptr;  // as libpq leaves it when it has no message
  return Forward<PQconninfoParse>("PQconninfoParse", conninfo, errmsg);
}
void PQconninfoFree(PQconninfoOption* options) { Forward<PQconninfoFree>("PQconninfoFree", options); }

PGresult* PQexec(PGconn* conn, const char* query) { return Forward<PQexec>("PQexec", conn, query); }
PGresult* PQexecParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                       const char* const* paramValues, const int* paramLengths,
                       const int* paramFormats, int resultFormat) {
  return Forward<PQexecParams>("PQexecParams", conn, command, nParams, paramTypes, paramValues,
                               paramLengths, paramFormats, resultFormat);
}
int PQsendQuery(PGconn* conn, const char* query) {
  return Forward<PQsendQuery>("PQsendQuery", conn, query);
}
int PQsendQueryParams(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                      const char* const* paramValues, const int* paramLengths,
                      const int* paramFormats, int resultFormat) {
  return Forward<PQsendQueryParams>("PQsendQueryParams", conn, command, nParams, paramTypes,
                                    paramValues, paramLengths, paramFormats, resultFormat);
}
int PQsetSingleRowMode(PGconn* conn) { return Forward<PQsetSingleRowMode>("PQsetSingleRowMode", conn); }
// A null result marks the end of a command's results, and PQresultStatus turns null into
// PGRES_FATAL_ERROR, so a loop must test the pointer before asking for the status.
PGresult* PQgetResult(PGconn* conn) { return Forward<PQgetResult>("PQgetResult", conn); }
int PQconsumeInput(PGconn* conn) { return Forward<PQconsumeInput>("PQconsumeInput", conn); }
int PQisBusy(PGconn* conn) { return Forward<PQisBusy>("PQisBusy", conn); }
PGnotify* PQnotifies(PGconn* conn) { return Forward<PQnotifies>("PQnotifies", conn); }
void PQfreemem(void* ptr) { Forward<PQfreemem>("PQfreemem", ptr); }
char* PQescapeLiteral(PGconn* conn, const char* str, size_t len) {
  return Forward<PQescapeLiteral>("PQescapeLiteral", conn, str, len);
}

// Null counts as a failure, as in libpq itself; the enum's zero, PGRES_EMPTY_QUERY, would not say
// so.
ExecStatusType PQresultStatus(const PGresult* res) {
  return res ? Forward<PQresultStatus>("PQresultStatus", res) : PGRES_FATAL_ERROR;
}
char* PQresultErrorMessage(const PGresult* res) {
  return Forward<PQresultErrorMessage>("PQresultErrorMessage", res);
}
char* PQresultErrorField(const PGresult* res, int fieldcode) {
  return Forward<PQresultErrorField>("PQresultErrorField", res, fieldcode);
}
int PQntuples(const PGresult* res) { return Forward<PQntuples>("PQntuples", res); }
int PQnfields(const PGresult* res) { return Forward<PQnfields>("PQnfields", res); }
char* PQfname(const PGresult* res, int field) { return Forward<PQfname>("PQfname", res, field); }
char* PQcmdTuples(PGresult* res) { return Forward<PQcmdTuples>("PQcmdTuples", res); }
char* PQgetvalue(const PGresult* res, int row, int field) {
  return Forward<PQgetvalue>("PQgetvalue", res, row, field);
}
int PQgetlength(const PGresult* res, int row, int field) {
  return Forward<PQgetlength>("PQgetlength", res, row, field);
}
int PQgetisnull(const PGresult* res, int row, int field) {
  return Forward<PQgetisnull>("PQgetisnull", res, row, field);
}
void PQclear(PGresult* res) { Forward<PQclear>("PQclear", res); }
