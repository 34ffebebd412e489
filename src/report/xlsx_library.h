#pragma once
// The workbook library (libxlsxwriter), loaded when a workbook is first
// written rather than at every start of px3: with its zip and crypto
// libraries it would slow every command, and only `fleet report --xlsx` and
// `journal --xlsx` use it.
//
// px3 calls libxlsxwriter's functions by their own names; xlsx_library.cpp
// defines them, each forwarding to the library's function, found on its
// first call. A function of libxlsxwriter that px3 starts to use is added to
// that file.
#include <string>

namespace px3::report {

// Why the workbook library cannot be used here, in French; empty when it
// can. The first call loads it; a failure is kept.
const std::string& WorkbookLibraryProblem();

}  // namespace px3::report
