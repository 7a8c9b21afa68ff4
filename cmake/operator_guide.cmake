# Writes the operator's guide GLIXCFG.TXT as plain text from its Markdown
# source (docs/guide.md), the Markdown marks taken out. Run in script mode:
#   cmake -DSOURCE=docs/guide.md -DOUTPUT=GLIXCFG.TXT -DLINE_END=CRLF|LF -P operator_guide.cmake
cmake_minimum_required(VERSION 3.20)

file(READ "${SOURCE}" text)
# Links keep their text; Markdown's emphasis and code marks go.
string(REGEX REPLACE "\\[([^]]*)\\]\\([^)]*\\)" "\\1" text "${text}")
string(REGEX REPLACE "\\*\\*([^*]*)\\*\\*" "\\1" text "${text}")
string(REPLACE "`" "" text "${text}")
# Plain ASCII reads the same in every editor and code page.
string(REPLACE "—" "--" text "${text}")
# Square brackets and semicolons would upset CMake's lists: they are held as
# markers while the text is split into lines.
string(REPLACE "[" "<lb>" text "${text}")
string(REPLACE "]" "<rb>" text "${text}")
string(REPLACE ";" "<sc>" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

# A heading becomes its text underlined: "=" for the title, "-" for the
# parts, which the program's screens refer to by their names.
set(guide "")
foreach(line IN LISTS lines)
  if(line MATCHES "^(#+) (.*)$")
    set(title "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "#")
      set(rule "=")
    else()
      set(rule "-")
    endif()
    string(LENGTH "${title}" length)
    string(REPEAT "${rule}" ${length} underline)
    string(APPEND guide "${title}\n${underline}\n")
  else()
    string(APPEND guide "${line}\n")
  endif()
endforeach()

string(REPLACE "<lb>" "[" guide "${guide}")
string(REPLACE "<rb>" "]" guide "${guide}")
string(REPLACE "<sc>" ";" guide "${guide}")
# One blank line at most between paragraphs, none at the end.
string(REGEX REPLACE "\n\n\n+" "\n\n" guide "${guide}")
string(REGEX REPLACE "\n+$" "\n" guide "${guide}")
if(LINE_END STREQUAL "CRLF")
  string(REPLACE "\n" "\r\n" guide "${guide}")
endif()
file(WRITE "${OUTPUT}" "${guide}")
