# Plays one input script with the real binary and checks its report (see CMakeLists.txt here).
cmake_minimum_required(VERSION 3.20)
foreach(v SKYTURN MISSION SEED SECONDS SCRIPT WORK)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "RunScript.cmake needs -D${v}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(
  COMMAND ${SKYTURN} --headless --scene Level1 --mission ${MISSION} --seed ${SEED} --seconds ${SECONDS}
          --input ${SCRIPT} --report ${WORK}/report.json --data-dir ${WORK}/data --lang en
          --log-level warning --log-file ${WORK}/run.log
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skyturn exited with ${rc}\n${out}\n${err}")
endif()
file(READ ${WORK}/report.json report)

set(failures "")
string(JSON pending LENGTH "${report}" pendingInput)
if(NOT pending EQUAL 0)
  string(JSON waiting GET "${report}" pendingInput)
  string(APPEND failures "\n  the script did not finish; still waiting: ${waiting}")
endif()

string(REPLACE "," ";" expects "${EXPECT}")
foreach(e IN LISTS expects)
  string(FIND "${e}" "=" eq)
  string(SUBSTRING "${e}" 0 ${eq} path)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${e}" ${from} -1 wanted)
  string(REPLACE "." ";" keys "${path}")
  string(JSON value ERROR_VARIABLE missing GET "${report}" ${keys})
  if(missing)
    set(value "<absent>")
  endif()
  string(REPLACE "|" ";" allowed "${wanted}")
  if(NOT value IN_LIST allowed)
    string(APPEND failures "\n  ${path} is ${value}, expected ${wanted}")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${SCRIPT}:${failures}\n(report: ${WORK}/report.json, log: ${WORK}/run.log)")
endif()
