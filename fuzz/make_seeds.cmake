# The seed corpus of the farm-file fuzzer: small farms made by ruvanta-cli.
# Run with -DCLI=<ruvanta-cli> -DOUT=<seed folder>.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{RUVANTA_HOME} ${OUT}/../seed-home)
foreach(args "new;${OUT}/empty.mdb" "new;--demo;${OUT}/example.mdb")
  execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${args}: exit ${rc}\n${err}")
  endif()
endforeach()
