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
set(open_lower 0)
foreach(i RANGE ${last})
  string(JSON name GET "${groups_json}" groups ${i} name)
  run(0 solve ${farm} ${name} --json)
  string(JSON feasible GET "${out}" feasible)
  string(JSON objective GET "${out}" objective)
  if(NOT feasible STREQUAL "ON" OR objective LESS_EQUAL 0)
    message(FATAL_ERROR "${name}: feasible=${feasible} objective=${objective}")
  endif()
  # Price ranges as the window shows them: no price is below zero, so a lower end at or below
  # zero is no lower end (null).
  string(JSON ingredients LENGTH "${out}" ingredients)
  math(EXPR last_ingredient "${ingredients} - 1")
  foreach(k RANGE ${last_ingredient})
    string(JSON low_type TYPE "${out}" ingredients ${k} price_range 0)
    string(JSON low GET "${out}" ingredients ${k} price_range 0)
    if(low_type STREQUAL "NULL")
      math(EXPR open_lower "${open_lower} + 1")
    elseif(low LESS_EQUAL 0)
      message(FATAL_ERROR "${name}: a price range with the lower end ${low}")
    endif()
  endforeach()
endforeach()
if(open_lower EQUAL 0)
  message(FATAL_ERROR "no price range without a lower end in the example groups")
endif()
# The text says so in the tooltips' words.
run(0 solve ${farm} "거세우 비육 후기")
string(REGEX MATCH "단가 범위[^\n]*\n[^\n]*\n([^\n]+\n)+" prices "${out}")
string(FIND "${prices}" "\t아래 끝 없음\t" at)
string(REGEX MATCH "\t-[0-9]" negative "${prices}")
if(at LESS 0 OR negative)
  message(FATAL_ERROR "solve's price ranges:\n${out}")
endif()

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
