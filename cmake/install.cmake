# What `cmake --install` puts in place, and the release bundles CPack makes
# of it (tools/release.sh).

# The operator's guide, plain text made from docs/guide.md; with DOS line
# ends for Windows.
set(GLIX_GUIDE ${CMAKE_BINARY_DIR}/GLIXCFG.TXT)
set(glix_guide_source ${PROJECT_SOURCE_DIR}/docs/guide.md)
if(WIN32)
  set(glix_line_end CRLF)
else()
  set(glix_line_end LF)
endif()
add_custom_command(
  OUTPUT ${GLIX_GUIDE}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${glix_guide_source} -DOUTPUT=${GLIX_GUIDE} -DLINE_END=${glix_line_end}
          -P ${PROJECT_SOURCE_DIR}/cmake/operator_guide.cmake
  DEPENDS ${glix_guide_source} ${PROJECT_SOURCE_DIR}/cmake/operator_guide.cmake
  COMMENT "Writing the operator's guide GLIXCFG.TXT"
  VERBATIM)
add_custom_target(glix_guide ALL DEPENDS ${GLIX_GUIDE})

# A bundle, and Windows always, keep everything in one directory: the
# module's, beside GLIX.EXE. Elsewhere the usual places of the system.
if(WIN32 OR GLIX_BUNDLE)
  set(glix_bin_dir .)
  set(glix_doc_dir .)
  set(glix_man_dir .)
else()
  include(GNUInstallDirs)
  set(glix_bin_dir ${CMAKE_INSTALL_BINDIR})
  set(glix_doc_dir ${CMAKE_INSTALL_DOCDIR})
  set(glix_man_dir ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(TARGETS glixcfg RUNTIME DESTINATION ${glix_bin_dir})
install(FILES ${GLIX_GUIDE} DESTINATION ${glix_doc_dir})
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/glixcfg.1 DESTINATION ${glix_man_dir})
endif()

# The bundles unpack into the directory they are unpacked in, with no
# directory of their own around them.
set(CPACK_PACKAGE_NAME glixcfg)
set(CPACK_PACKAGE_VENDOR "glixcfg")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "The configuration program of The Quarn Glix, an IGM for LORD")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME glixcfg-${PROJECT_VERSION}-windows)
else()
  set(CPACK_GENERATOR TGZ)
  string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" glix_system)
  set(CPACK_PACKAGE_FILE_NAME glixcfg-${PROJECT_VERSION}-${glix_system})
endif()
include(CPack)
