# run(EXPECTED_RC ARGS...): runs ${CLI} with ARGS, stops the test when its exit status is
# not EXPECTED_RC, and leaves its standard output and error in `out` and `err`.
function(run expected_rc)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# expect_in(TEXT PART): stops the test when PART is not in TEXT.
function(expect_in text part)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected\n  ${part}\nin\n  ${text}")
  endif()
endfunction()
