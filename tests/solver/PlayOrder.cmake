# A stage's play depends on its stage and seed only, never on the plays before it in the same process: the hard
# stages (several lost at one attempt) are played in order and backwards, and every row must come out the same.
#   cmake -DSOLVER=<pellomar_solver> -DSTAGES=12 -P PlayOrder.cmake
set(forward "")
set(backward "")
foreach(stage RANGE 1 ${STAGES})
  list(APPEND forward ${stage})
  list(PREPEND backward ${stage})
endforeach()
foreach(order forward backward)
  list(JOIN ${order} "," stages)
  # Stages lost at one attempt make the solver's status 1; only the rows count here.
  execute_process(COMMAND ${SOLVER} --difficulty hard --stage ${stages} --seeds 1 --attempts 1 --no-greedy
                  OUTPUT_VARIABLE out ERROR_QUIET)
  string(REGEX MATCHALL "hard_stage_[0-9]+[^\n]*" rows "${out}")
  list(LENGTH rows count)
  if(NOT count EQUAL ${STAGES})
    message(FATAL_ERROR "${order}: ${count} rows, ${STAGES} expected:\n${out}")
  endif()
  list(SORT rows)
  set(rows_${order} "${rows}")
endforeach()
if(NOT rows_forward STREQUAL rows_backward)
  string(REPLACE ";" "\n" a "${rows_forward}")
  string(REPLACE ";" "\n" b "${rows_backward}")
  message(FATAL_ERROR "the plays depend on the plays before them:\nin order:\n${a}\nbackwards:\n${b}")
endif()
message(STATUS "${STAGES} hard stages: the same rows in either order")
