# The layers of src/: each folder is one library, glix_FOLDER, and its
# headers are included as "FOLDER/NAME.h". What a library may include is
# what it links: a layer adds to the include path of what links it only a
# folder of its own in the build tree, holding for each header it shows a
# header that includes the real one. src/ itself is on no include path, so
# a header of a layer that is not linked is not found.

# Makes headers of src/FOLDER reachable as "FOLDER/NAME" by target, with
# scope PUBLIC, PRIVATE or INTERFACE.
function(glix_show_headers target scope folder)
  string(TOLOWER ${scope} face)
  set(root ${PROJECT_BINARY_DIR}/layers/${target}/${face})
  # A header no longer shown here goes from an existing build tree too.
  set(headers ${ARGN})
  file(GLOB shown RELATIVE ${root}/${folder} ${root}/${folder}/*)
  foreach(header ${shown})
    if(NOT header IN_LIST headers)
      file(REMOVE ${root}/${folder}/${header})
    endif()
  endforeach()
  foreach(header ${headers})
    file(CONFIGURE OUTPUT ${root}/${folder}/${header}
         CONTENT "#include \"${PROJECT_SOURCE_DIR}/src/${folder}/${header}\"\n" @ONLY)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# glix_layer(FOLDER SOURCES ... [POSIX ...] [WINDOWS ...] HEADERS ...
#            [OWN_HEADERS ...] [TEST_HEADERS ...] [LINKS ...]):
# the library glix_FOLDER of src/FOLDER, from SOURCES and the POSIX or the
# WINDOWS ones, whichever system the build is for. HEADERS are shown to what
# links it, OWN_HEADERS to its own sources alone, TEST_HEADERS to its own
# sources and, through glix_FOLDER_internals, to the tests that look inside
# it. LINKS are the layers below it that it uses, each added before it: they
# are the one record of the layering, which tests/layers/ holds the build
# and docs/source.md to.
function(glix_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "SOURCES;POSIX;WINDOWS;HEADERS;OWN_HEADERS;TEST_HEADERS;LINKS")
  foreach(below ${layer_LINKS})
    if(NOT TARGET ${below})
      message(FATAL_ERROR "glix_${folder} links ${below}, which is no layer added before it")
    endif()
  endforeach()
  if(WIN32)
    list(APPEND layer_SOURCES ${layer_WINDOWS})
  else()
    list(APPEND layer_SOURCES ${layer_POSIX})
  endif()
  list(TRANSFORM layer_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${folder}/)
  add_library(glix_${folder} STATIC ${layer_SOURCES})
  glix_show_headers(glix_${folder} PUBLIC ${folder} ${layer_HEADERS})
  if(layer_OWN_HEADERS OR layer_TEST_HEADERS)
    glix_show_headers(glix_${folder} PRIVATE ${folder} ${layer_OWN_HEADERS} ${layer_TEST_HEADERS})
  endif()
  if(layer_TEST_HEADERS)
    add_library(glix_${folder}_internals INTERFACE)
    glix_show_headers(glix_${folder}_internals INTERFACE ${folder} ${layer_TEST_HEADERS})
    target_link_libraries(glix_${folder}_internals INTERFACE glix_${folder})
  endif()
  target_link_libraries(glix_${folder} PUBLIC ${layer_LINKS})
  # The layering's record, for the walls and the docs' check.
  set_property(GLOBAL APPEND PROPERTY GLIX_LAYERS ${folder})
  string(REPLACE "glix_" "" links "${layer_LINKS}")
  set_property(GLOBAL PROPERTY GLIX_LAYER_${folder}_LINKS ${links})
  set_property(GLOBAL PROPERTY GLIX_LAYER_${folder}_HEADERS ${layer_HEADERS})
  set_property(GLOBAL PROPERTY GLIX_LAYER_${folder}_HIDDEN ${layer_OWN_HEADERS} ${layer_TEST_HEADERS})
endfunction()
