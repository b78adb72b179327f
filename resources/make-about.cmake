# Makes the about page that the credit line opens: docs/about.md turned into
# HTML by cmark, inside a small page of its own, with the picture that the
# page names as quorvel.png carried inside it as a data address.
#
#   cmake -DCMARK=<cmark> -DINPUT=about.md -DPICTURE=quorvel.png -DOUTPUT=about.html
#         -P make-about.cmake
execute_process(
  COMMAND "${CMARK}" --to html "${INPUT}"
  OUTPUT_VARIABLE body
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make-about.cmake: cmark failed on ${INPUT}: ${errors}")
endif()

execute_process(
  COMMAND base64 -w 0 "${PICTURE}"
  OUTPUT_VARIABLE picture
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "make-about.cmake: base64 failed on ${PICTURE}: ${errors}")
endif()
string(FIND "${body}" "src=\"quorvel.png\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "make-about.cmake: ${INPUT} shows no quorvel.png")
endif()
string(REPLACE "src=\"quorvel.png\"" "src=\"data:image/png;base64,${picture}\"" body "${body}")

file(WRITE "${OUTPUT}.tmp" [=[<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>About Quorvel</title>
<style>
  body { max-width: 46em; margin: 2em auto; padding: 0 1em; line-height: 1.5;
         font-family: "Liberation Sans", Arial, sans-serif; color: #222; background: #fffdf2; }
  h1, h2 { color: #1d6f65; }
  code, pre { font-family: "Liberation Mono", monospace; background: #f1ecdd; }
  pre { padding: 0.6em 0.8em; overflow-x: auto; }
  table { border-collapse: collapse; }
  th, td { border: 1px solid #d8cfb8; padding: 0.3em 0.6em; text-align: left; vertical-align: top; }
  img { max-width: 100%; height: auto; }
</style>
</head>
<body>
]=] "${body}" [=[</body>
</html>
]=])
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
