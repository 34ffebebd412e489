/*
 * Stands between px3's calls and libxlsxwriter: the definitions at the end carry the names and
 * signatures of xlsxwriter.h, so the linker binds px3's calls to them, and each hands its
 * arguments on through Forward. They share the one library object held by Loaded. None of them
 * looks at whether loading succeeded, so callers ask WorkbookLibraryProblem before making a
 * workbook.
 */
#include "report/xlsx_library.h"

#include <xlsxwriter.h>

#include "platform/process/shared_library.h"

namespace px3::report {
namespace {

// The number at the end is the version of the binary interface. It must agree with the header
// compiled against, since signatures are not compared at run time.
constexpr const char* kLibrary = "libxlsxwriter.so.4";
constexpr const char* kPackage = "libxlsxwriter4";

// Kept for the whole run, as its functions may be called until the end.
const SharedLibrary& Loaded() {
  // A static local is initialised once, even if several threads arrive together.
  static const SharedLibrary library = LoadSharedLibrary(kLibrary, kPackage);
  return library;
}

// The library's function `name`, of the type of `Own`.
template <auto& Own>
auto Forward(const char* name, auto... args) {
  // The compiler checks `Own` against the header, but not the string: a misspelt `name` shows only
  // at run time. Arguments are taken by value, which suits a C interface of pointers and numbers.
  return ForwardToLibrary<Own, Loaded>(name, args...);
}

}  // namespace

// The reference stays valid after the call, as it points into the static library object.
const std::string& WorkbookLibraryProblem() { return Loaded().problem; }

}  // namespace px3::report

// The functions of libxlsxwriter that px3 calls, with its declarations.
using px3::report::Forward;

// Parameter lists must stay equal to the header's. A different one would declare a C++ overload
// and leave the C function undefined.
lxw_workbook* workbook_new_opt(const char* filename, lxw_workbook_options* options) {
  return Forward<workbook_new_opt>("workbook_new_opt", filename, options);
}
lxw_format* workbook_add_format(lxw_workbook* workbook) {
  return Forward<workbook_add_format>("workbook_add_format", workbook);
}
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname) {
  return Forward<workbook_add_worksheet>("workbook_add_worksheet", workbook, sheetname);
}
// Closing writes the file and frees the workbook with its sheets and formats, so no pointer
// obtained from it may be used afterwards.
lxw_error workbook_close(lxw_workbook* workbook) {
  return Forward<workbook_close>("workbook_close", workbook);
}
// The text belongs to the library and is not freed by the caller.
char* lxw_strerror(lxw_error error_num) { return Forward<lxw_strerror>("lxw_strerror", error_num); }

void format_set_bold(lxw_format* format) { Forward<format_set_bold>("format_set_bold", format); }
void format_set_font_color(lxw_format* format, lxw_color_t color) {
  Forward<format_set_font_color>("format_set_font_color", format, color);
}
void format_set_bg_color(lxw_format* format, lxw_color_t color) {
  Forward<format_set_bg_color>("format_set_bg_color", format, color);
}
void format_set_text_wrap(lxw_format* format) {
  Forward<format_set_text_wrap>("format_set_text_wrap", format);
}
void format_set_align(lxw_format* format, uint8_t alignment) {
  Forward<format_set_align>("format_set_align", format, alignment);
}
void format_set_num_format(lxw_format* format, const char* num_format) {
  Forward<format_set_num_format>("format_set_num_format", format, num_format);
}

lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col,
                               double width, lxw_format* format) {
  return Forward<worksheet_set_column>("worksheet_set_column", worksheet, first_col, last_col,
                                       width, format);
}
lxw_error worksheet_set_row(lxw_worksheet* worksheet, lxw_row_t row, double height,
                            lxw_format* format) {
  return Forward<worksheet_set_row>("worksheet_set_row", worksheet, row, height, format);
}
void worksheet_freeze_panes(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col) {
  Forward<worksheet_freeze_panes>("worksheet_freeze_panes", worksheet, row, col);
}
lxw_error worksheet_autofilter(lxw_worksheet* worksheet, lxw_row_t first_row, lxw_col_t first_col,
                               lxw_row_t last_row, lxw_col_t last_col) {
  return Forward<worksheet_autofilter>("worksheet_autofilter", worksheet, first_row, first_col,
                                       last_row, last_col);
}
// Rows and columns count from zero, and a null format means the default one.
lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                 const char* string, lxw_format* format) {
  return Forward<worksheet_write_string>("worksheet_write_string", worksheet, row, col, string,
                                         format);
}
lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                 double number, lxw_format* format) {
  return Forward<worksheet_write_number>("worksheet_write_number", worksheet, row, col, number,
                                         format);
}
// A date is stored in the cell as a number; it reads as a date only if `format` was given a date
// pattern with format_set_num_format.
lxw_error worksheet_write_datetime(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                   lxw_datetime* datetime, lxw_format* format) {
  return Forward<worksheet_write_datetime>("worksheet_write_datetime", worksheet, row, col,
                                           datetime, format);
}
