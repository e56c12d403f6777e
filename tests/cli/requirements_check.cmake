# ruvanta-cli requirements: output of a few animals, and refusals. Run with -DCLI=<path>.
function(expect_run expected_rc expected_out)
  execute_process(COMMAND ${CLI} requirements ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${out}" out)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "requirements ${ARGN}: exit ${rc}, expected ${expected_rc}\n${err}")
  endif()
  if(NOT out STREQUAL expected_out)
    message(FATAL_ERROR "requirements ${ARGN}:\n  got      ${out}\n  expected ${expected_out}")
  endif()
endfunction()

expect_run(0 [[{"kind":1,"weight":300,"gain":1,"days_pregnant":0,"milk":0,"dmi":6.5,"roughage":25,"tdn":4.39,"cp":718,"ca":48,"p":26}]]
           --kind 1 --weight 300 --gain 1.0 --json)
expect_run(0 [[{"kind":5,"weight":450,"gain":0,"days_pregnant":230,"milk":0,"dmi":8.2,"roughage":50,"tdn":4.11,"cp":709,"ca":41,"p":29}]]
           --json --kind 5 --weight 450 --days-pregnant 230)
expect_run(0 "건물섭취량\t9.6\tkg\n조사료비율\t45\t%건물\nTDN\t4.81\tkg\n조단백\t805\tg\n칼슘\t36\tg\n인\t29\tg"
           --kind 6 --weight 450 --milk 4)
expect_run(2 "" --kind 7 --weight 300)
expect_run(2 "" --kind 1 --weight abc)
expect_run(2 "" --kind 1)
expect_run(2 "" --kind 1e300 --weight 300)
expect_run(1 "" --kind 2 --weight 0)
