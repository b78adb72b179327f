# Makes /usr/share/doc/quorvel/copyright in Debian's machine-readable format:
# copyright.in with the project's licence and the word list's notice put in
# as licence texts (each line indented by a space, an empty line as " .").
#
#   cmake -DTEMPLATE=copyright.in -DLICENSE=LICENSE -DNOTICE=<notice> \
#         -DWORD_LIST=<list> -DOUTPUT=copyright -P make-copyright.cmake
function(licence_text file out)
  file(STRINGS "${file}" lines ENCODING UTF-8)
  set(text "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t\r]+$" "" line "${line}")
    if(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  # No empty lines at either end: they would end the paragraph.
  string(REGEX REPLACE "^( \\.\n)+" "" text "${text}")
  string(REGEX REPLACE "(\n \\.)+\n$" "\n" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

licence_text("${LICENSE}" license_text)
# The MIT text without its title and copyright line, which the Files
# paragraph gives.
string(REGEX REPLACE "^ MIT License\n \\.\n Copyright[^\n]*\n \\.\n" "" EXPAT_TEXT "${license_text}")
licence_text("${NOTICE}" WORD_LIST_NOTICE)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
