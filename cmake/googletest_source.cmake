# GoogleTest built for the target of a cross build: Debian's libgtest-dev
# holds the build machine's libraries only, and its source, built here too.
set(GLIX_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its targets come with the names find_package(GTest) gives: GTest::gtest ...
add_subdirectory(${GLIX_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
