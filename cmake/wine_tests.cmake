# Tests of the Windows build, run under wine (included by tests/ when
# cross-building for Windows).

include(${CMAKE_CURRENT_LIST_DIR}/googletest_source.cmake)

if(NOT GLIX_WINE OR NOT GLIX_WINESERVER)
  message(FATAL_ERROR "The Windows tests need wine and its wineserver (Debian's wine32:i386 for the 32-bit build, wine64 for the 64-bit one).")
endif()

# One wineserver for the whole run: without it every wine start sets one up
# and tears it down again, and parallel tests crawl or hang. Booting the
# prefix here makes the first test not pay for creating it.
add_test(NAME wine_start
         COMMAND env ${GLIX_WINE_ENV} sh -c
                 "mkdir -p '${GLIX_WINEPREFIX}' && '${GLIX_WINESERVER}' -p >/dev/null 2>&1 </dev/null && '${GLIX_WINE}' wineboot --init >/dev/null 2>&1 </dev/null")
add_test(NAME wine_stop COMMAND env ${GLIX_WINE_ENV} ${GLIX_WINESERVER} -k)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

# Marks tests as running under wine.
function(glix_wine_tests)
  set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT "${GLIX_WINE_ENV}")
endfunction()
