# Writes the manual page and the bash completion of ruvanta-cli, both made by the tool from
# its command declarations. Run with -DCLI=<ruvanta-cli> -DOUT=<folder>.
foreach(pair "--manpage;ruvanta-cli.1" "--bash-completion;ruvanta-cli.bash")
  list(GET pair 0 option)
  list(GET pair 1 name)
  execute_process(COMMAND ${CLI} ${option} OUTPUT_FILE "${OUT}/${name}.new" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${CLI} ${option} failed (${rc})")
  endif()
  file(RENAME "${OUT}/${name}.new" "${OUT}/${name}")
endforeach()
