# ruvanta-cli new --demo, groups and solve on the example farm.
# Run with -DCLI=<path> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{RUVANTA_HOME} ${WORK}/home)
set(farm ${WORK}/예제농장.mdb)

include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

run(0 new --demo ${farm})

# Every example group is listed and has a feasible ration.
run(0 groups ${farm} --json)
set(groups_json "${out}")
string(JSON count LENGTH "${groups_json}" groups)
if(count LESS 6)
  message(FATAL_ERROR "expected the six example groups, got ${count}: ${groups_json}")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${groups_json}" groups ${i} name)
  run(0 solve ${farm} ${name} --json)
  string(JSON feasible GET "${out}" feasible)
  string(JSON objective GET "${out}" objective)
  if(NOT feasible STREQUAL "ON" OR objective LESS_EQUAL 0)
    message(FATAL_ERROR "${name}: feasible=${feasible} objective=${objective}")
  endif()
endforeach()

# Saving the calculation keeps the file a farm file.
string(JSON first GET "${groups_json}" groups 0 name)
run(0 solve ${farm} ${first} --save)
run(0 check ${farm})

# An unknown group and an existing file without --overwrite are refused; the file stays.
run(1 solve ${farm} 없는축군)
run(1 new --demo ${farm})
if(NOT EXISTS ${farm})
  message(FATAL_ERROR "the existing farm file was removed")
endif()
run(0 check ${farm})
