# Run by `cmake --install` (and so by make install and CPack): the manual
# page is written for the prefix it is installed under, so that it names the
# data folder px3 init copies from, then compressed as Debian keeps manual
# pages (gzip -n: no time stamp, the same bytes at every build).
# Set before it runs: PX3_MANUAL_SOURCE, PX3_MANUAL_WORK, PX3_DATA_SUBDIR,
# PX3_MAN_SUBDIR, PX3_COMPLETION_SUBDIR, PX3_VERSION.
set(PX3_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${PX3_DATA_SUBDIR}")
set(PX3_COMPLETION_FILE "${CMAKE_INSTALL_PREFIX}/${PX3_COMPLETION_SUBDIR}/px3")
file(MAKE_DIRECTORY "${PX3_MANUAL_WORK}")
configure_file("${PX3_MANUAL_SOURCE}" "${PX3_MANUAL_WORK}/px3.1" @ONLY)
execute_process(COMMAND gzip -9nf "${PX3_MANUAL_WORK}/px3.1" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress the manual page")
endif()
file(INSTALL "${PX3_MANUAL_WORK}/px3.1.gz" DESTINATION "${CMAKE_INSTALL_PREFIX}/${PX3_MAN_SUBDIR}/man1"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
