# What `make install` and `make deb` put on a machine: the program, the
# shipped data px3 init copies, the manual page for the install's prefix, the
# bash completion and the copyright notice. Nothing of the tests.
include(GNUInstallDirs)
install(TARGETS px3 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The workshop board's server, which px3 board runs from ../lib/px3/.
install(TARGETS px3-board RUNTIME DESTINATION lib/px3)
install(FILES data/PROGDEF.PX3 data/px3aide.hlp DESTINATION ${CMAKE_INSTALL_DATADIR}/px3)
install(CODE "
  set(PX3_MANUAL_SOURCE \"${PROJECT_SOURCE_DIR}/doc/px3.1.in\")
  set(PX3_MANUAL_WORK \"${PROJECT_BINARY_DIR}/manual\")
  set(PX3_DATA_SUBDIR \"${CMAKE_INSTALL_DATADIR}/px3\")
  set(PX3_MAN_SUBDIR \"${CMAKE_INSTALL_MANDIR}\")
  set(PX3_COMPLETION_SUBDIR \"${CMAKE_INSTALL_DATADIR}/bash-completion/completions\")
  set(PX3_VERSION \"${PROJECT_VERSION}\")")
install(SCRIPT cmake/install_manual.cmake)
install(FILES doc/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(CODE "
  execute_process(COMMAND gzip -9nc \"${PROJECT_SOURCE_DIR}/doc/changelog\"
                  OUTPUT_FILE \"${PROJECT_BINARY_DIR}/changelog.gz\")")
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The bash completion, printed by the program from its table of commands, where
# bash-completion looks for it.
install(CODE "
  execute_process(COMMAND \"$<TARGET_FILE:px3>\" --completion bash
                  OUTPUT_FILE \"${PROJECT_BINARY_DIR}/px3.bash-completion\"
                  RESULT_VARIABLE px3_completion_status)
  if(NOT px3_completion_status EQUAL 0)
    message(FATAL_ERROR \"px3 --completion bash: \${px3_completion_status}\")
  endif()")
install(FILES ${PROJECT_BINARY_DIR}/px3.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME px3)

# make deb: a Debian package of the same, its dependencies computed from the
# shared libraries the program links (dpkg-shlibdeps), and those it loads.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME px3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "px3")
# The address doc/changelog gives too; set PX3_MAINTAINER to the real one.
set(PX3_MAINTAINER "px3 <px3@example.org>" CACHE STRING "the Debian package's maintainer")
set(CPACK_PACKAGE_CONTACT "${PX3_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personnalisation des postes radio PMR VE40, VU80, ZA160 et RI450")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "px3 règle la configuration d'un poste (type et code d'accès, canaux,
fonctionnalités, afficheur, appel sélectif à cinq tons) dans un écran texte
de 80 x 25 en français, la garde dans des fichiers .PX3, l'imprime, et par la
ligne série programme, relit et vérifie un poste. Une ligne de commande fait
les mêmes travaux pour des scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded while px3 runs, not linked, so dpkg-shlibdeps does not see them:
# libcrypto for the journal's digests (every set command), libpq only for
# a journal or a fleet shared on a server, libxlsxwriter only for workbooks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3 | libssl3t64")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpq5, libxlsxwriter4")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
