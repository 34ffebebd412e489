#pragma once
// The one place that decides which curses header px3 uses: wide-character
// ncurses, without its function-like macros (names such as erase() or
// clear() would otherwise clash with C++ code). Include it from .cpp files
// only, so curses names stay out of every interface.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif

#if __has_include(<ncursesw/curses.h>)
#include <ncursesw/curses.h>
#else
#include <curses.h>
#endif
