# Builds every probe of tests/layers/CMakeLists.txt and checks each fails as
# a wall makes it fail: an include probe for want of its header, the link
# probe for want of TerminalConsole. Run with cmake -P, given BUILD_DIR,
# PROBES (STEM=HEADER ...), KEEP_GOING (the build tool's keep-going flags)
# and LINK_PROBE.
set(targets ${LINK_PROBE})
foreach(probe ${PROBES})
  string(REPLACE "=" ";" parts "${probe}")
  list(GET parts 0 stem)
  list(APPEND targets ${stem})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${targets} -- ${KEEP_GOING}
                OUTPUT_VARIABLE output ERROR_VARIABLE output)

set(breaches 0)
foreach(probe ${PROBES})
  string(REPLACE "=" ";" parts "${probe}")
  list(GET parts 0 stem)
  list(GET parts 1 header)
  string(REPLACE "." "\\." pattern "${header}")
  # GCC: "X.cpp:1:10: fatal error: H: No such file"; clang: "... fatal error: 'H' file not found".
  if(NOT output MATCHES "${stem}\\.cpp:1:10: fatal error: '?${pattern}'?(: No such file| file not found)")
    message(SEND_ERROR "a wall does not hold: ${stem} reached ${header}")
    math(EXPR breaches "${breaches} + 1")
  endif()
endforeach()
if(NOT output MATCHES "undefined (reference to|symbol:) .?TerminalConsole")
  message(SEND_ERROR "a wall does not hold: ${LINK_PROBE} linked TerminalConsole without the attachments")
  math(EXPR breaches "${breaches} + 1")
endif()
if(breaches GREATER 0)
  message(FATAL_ERROR "build output of the probes:\n${output}")
endif()
