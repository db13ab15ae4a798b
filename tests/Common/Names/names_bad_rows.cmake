# The name table's generator refuses a row with a field missing or too many, or a field it
# cannot read, and names the row's line; a good table gives its rows and help lines.
#   cmake -DGENERATOR=<names_to_cpp.cmake> -DWORK=<scratch folder> -P this
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Every bad table holds its fault on line 4, after a comment, a blank line and a group.
set(head "# a table\n\ngroup Game 1\n")
set(cases
  "function move_random 2"                              "argument names in parentheses"
  "function move_random (a, b)"                         "function is"
  "function move_random 2 runner-only extra (a, b)"     "function is"
  "function move_random two (a, b)"                     "argument count"
  "function move_random 2 (a)"                          "1 argument names for 2"
  "function move_random 2 (a, b, c)"                    "3 argument names for 2"
  "function move_random 2 (a, b"                        "must end the row"
  "function move_random 2 (a, 1b)"                      "bad argument name"
  "function min -1 (a, b)"                              "..."
  "function move_random 2 (a, ..., b)"                  "must come last"
  "function move_random 2 sometimes (a, b)"             "unknown mark"
  "function move_random 2 editor=3 (a, b)"              "unknown mark"
  "function 2move 2 (a, b)"                             "bad name"
  "constant pi"                                         "constant is"
  "constant pi 3 4"                                     "constant is"
  "constant pi (x)"                                     "only functions"
  "variable x instance"                                 "variable is"
  "variable x instance 1 2"                             "variable is"
  "variable x somewhere 1"                              "variable is"
  "group Math"                                          "group is"
  "group Math 1"                                        "two groups in place 1"
  "script x"                                            "cannot read"
  "function x\\\\ 0 ()"                                 "have no place in a row"
)
# Runs the generator on a table; gives its result and its message on one line (the error
# text comes wrapped).
function(generate table result message)
  execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${table} -DOUT=${WORK}/bad.inc -P ${GENERATOR}
                  RESULT_VARIABLE code ERROR_VARIABLE text)
  string(REGEX REPLACE "[ \t\n]+" " " text "${text}")
  set(${result} ${code} PARENT_SCOPE)
  set(${message} "${text}" PARENT_SCOPE)
endfunction()

list(LENGTH cases length)
math(EXPR last "${length} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET cases ${i} row)
  list(GET cases ${j} expected)
  file(WRITE "${WORK}/bad.tbl" "${head}${row}\nconstant pi 3\n")
  generate(${WORK}/bad.tbl result message)
  string(FIND "${message}" "bad.tbl:4:" atLine)
  string(FIND "${message}" "${expected}" atText)
  if(result EQUAL 0 OR atLine EQUAL -1 OR atText EQUAL -1)
    message(FATAL_ERROR "row '${row}': expected a failure at line 4 saying '${expected}', got ${result}: ${message}")
  endif()
endforeach()

# A function outside any group is refused too.
file(WRITE "${WORK}/bad.tbl" "function x 0 ()\n")
generate(${WORK}/bad.tbl result message)
if(result EQUAL 0 OR NOT message MATCHES "bad.tbl:1: a function outside any group")
  message(FATAL_ERROR "a function outside any group: ${result}: ${message}")
endif()

# A good table: the runner's rows in line order, the editor's by group place without the
# runner's own, and the help lines in the editor's order.
file(WRITE "${WORK}/good.tbl" "group B 2\nfunction b_run 3 (p, q, r)\nfunction b_old 1 runner-only (x)\n"
                              "group A 1\nfunction a_any -1 (first, ...)\nfunction a_net 0 ()\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${WORK}/good.tbl -DOUT=${WORK}/good.inc -DFNAMES=${WORK}/fnames
                        -P ${GENERATOR} RESULT_VARIABLE result ERROR_VARIABLE message)
file(READ "${WORK}/good.inc" inc)
file(READ "${WORK}/fnames" fnames)
string(FIND "${inc}" "#define VELMORA_BUILTIN_FUNCTIONS \\\n    {\"b_run\", 3}, \\\n    {\"b_old\", 1}, \\\n    {\"a_any\", -1}, \\\n    {\"a_net\", 0},\n" runner)
string(FIND "${inc}" "#define VELMORA_EDITOR_FUNCTIONS \\\n    {\"a_any\", -1}, \\\n    {\"a_net\", 0}, \\\n    {\"b_run\", 3},\n" editor)
if(NOT result EQUAL 0 OR runner EQUAL -1 OR editor EQUAL -1
   OR NOT fnames STREQUAL "a_any(first, ...)\na_net()\nb_run(p, q, r)\n")
  message(FATAL_ERROR "good table: ${result}: ${message}\n${inc}\n${fnames}")
endif()
