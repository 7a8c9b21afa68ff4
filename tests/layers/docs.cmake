# Checks that the table of the layers in a document says what the layers'
# LINKS say: a row "| `LAYER` | `BELOW`, ... |" for each layer, in the order
# they are added, naming the layers it links. Run with cmake -P, given DOC
# and LAYERS (LAYER=BELOW,BELOW ... from the build's record).
file(STRINGS ${DOC} lines REGEX "^\\| `[a-z]+` \\|")
set(told)
foreach(line ${lines})
  string(REGEX MATCH "^\\| `([a-z]+)` \\|([^|]*)\\|" row "${line}")
  if(NOT row)
    message(FATAL_ERROR "${DOC}: a row of the layers' table not of the form | `LAYER` | `BELOW`, ... |: ${line}")
  endif()
  set(layer ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "`[a-z]+`" links "${CMAKE_MATCH_2}")
  string(REPLACE "`" "" links "${links}")
  list(SORT links)
  string(REPLACE ";" "," links "${links}")
  list(APPEND told "${layer}=${links}")
endforeach()

set(record)
foreach(entry ${LAYERS})
  string(REGEX MATCH "^([a-z]+)=(.*)$" entry "${entry}")
  string(REPLACE "," ";" links "${CMAKE_MATCH_2}")
  list(SORT links)
  string(REPLACE ";" "," links "${links}")
  list(APPEND record "${CMAKE_MATCH_1}=${links}")
endforeach()

if(NOT told STREQUAL record)
  string(REPLACE ";" "\n  " told "${told}")
  string(REPLACE ";" "\n  " record "${record}")
  message(FATAL_ERROR "${DOC} tells the layers otherwise than their LINKS (src/*/CMakeLists.txt):\n"
                      "the document, layer=links:\n  ${told}\nthe LINKS:\n  ${record}")
endif()
