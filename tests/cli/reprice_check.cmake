# reprice and solve-all on example farms: nothing written without --save, the saved groups
# equal to a fresh calculation, the groups priced after their calculation, several farms in
# parallel processes alike to one after another, and a farm in use reported and skipped.
# Run with -DCLI=<ruvanta-cli> -DSQLITE3=<sqlite3> -DWORK=<scratch folder>.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{RUVANTA_HOME} "${WORK}/home")
include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

set(farm "${WORK}/a.mdb")
run(0 new --demo "${farm}")
foreach(name b c)
  file(COPY_FILE "${farm}" "${WORK}/${name}.mdb")
endforeach()

# The command line: a change is needed, and a percentage needs its targets.
run(2 reprice "${farm}")
run(2 reprice "${farm}" --percent 10)
run(2 reprice "${farm}" --percent 10 --category 농후사료 --prices "${WORK}/x.xlsx")

# Without --save the file stays byte for byte as it was.
file(SHA256 "${farm}" before)
run(0 reprice "${farm}" --percent 15 --ingredient 옥수수 --category 조사 --json)
file(SHA256 "${farm}" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "reprice without --save changed the farm file")
endif()
string(JSON saved GET "${out}" saved)
string(JSON name GET "${out}" prices 0 name)
string(JSON unknown GET "${out}" unknown 0)
if(NOT saved STREQUAL "OFF" OR NOT name STREQUAL "옥수수" OR NOT unknown STREQUAL "조사")
  message(FATAL_ERROR "unexpected reprice output:\n${out}")
endif()
expect_in("${err}" "농장에 없는 원료구분이나 원료는 건너뜁니다: 조사")

# The farm's own composition table as a price book: no price changes.
run(0 export "${farm}" "${WORK}/book.xlsx")
run(0 reprice "${farm}" --prices "${WORK}/book.xlsx")
expect_in("${err}" "바뀌는 단가가 없습니다.")

# Saved: every group's ration is the one a fresh calculation gives, and none is stale.
run(0 reprice "${farm}" --percent 15 --ingredient 옥수수 --save --json)
run(0 solve-all "${farm}" --json)
string(JSON count LENGTH "${out}" groups)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON status GET "${out}" groups ${i} status)
  string(JSON stale GET "${out}" groups ${i} recalculation_needed)
  if(NOT status STREQUAL "unchanged" OR NOT stale STREQUAL "OFF")
    message(FATAL_ERROR "group ${i} after reprice --save is not what a fresh calculation gives:\n${out}")
  endif()
endforeach()

# A price that reached the groups' copies after their calculation (as another group's save
# carries it there): they open as 재계산 필요.
execute_process(COMMAND ${SQLITE3} "${farm}"
                "update 원료성분표 set 함량 = 함량 + 100 where 원료명 = '옥수수' and 영양소명 = '단가'; update 축군원료성분표 set 함량 = 함량 + 100 where 원료명 = '옥수수' and 영양소명 = '단가'"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sqlite3 failed")
endif()
run(0 groups "${farm}" --json)
string(JSON stale GET "${out}" groups 0 recalculation_needed)
if(NOT stale STREQUAL "ON")
  message(FATAL_ERROR "a group priced after its calculation is not marked:\n${out}")
endif()
run(0 solve-all "${farm}" --json)
string(JSON stale GET "${out}" groups 0 recalculation_needed)
if(NOT stale STREQUAL "ON")
  message(FATAL_ERROR "the re-solve table does not mark the stale group:\n${out}")
endif()

# Several farms: in parallel the same as one after another.
set(list "${WORK}/b.mdb" "${WORK}/c.mdb")
run(0 reprice ${list} --percent -10 --category 조사료 --json --jobs 2)
set(parallel "${out}")
run(0 reprice ${list} --percent -10 --category 조사료 --json --jobs 1)
if(NOT parallel STREQUAL out)
  message(FATAL_ERROR "parallel and serial runs differ:\n${parallel}\n${out}")
endif()
# Farms run at once write their logs in folders of their own.
file(GLOB farm_logs LIST_DIRECTORIES true "${WORK}/home/logs/b-*" "${WORK}/home/logs/c-*")
list(LENGTH farm_logs farm_log_folders)
if(NOT farm_log_folders EQUAL 2)
  message(FATAL_ERROR "each farm's logs are not in a folder of its own: ${farm_logs}")
endif()
string(JSON ok GET "${out}" farms 1 ok)
string(JSON group GET "${out}" farms 1 groups 0 group)
if(NOT ok STREQUAL "ON" OR group STREQUAL "")
  message(FATAL_ERROR "unexpected farms output:\n${out}")
endif()

# A farm held by another Ruvanta is reported and skipped; the others are done.
set(plain_cli "${CLI}")
set(CLI flock "${WORK}/b.mdb.lock" ${plain_cli})
run(1 reprice "${farm}" "${WORK}/b.mdb" "${WORK}/c.mdb" --percent 5 --category 농후사료 --json --save)
set(CLI "${plain_cli}")
foreach(i 0 1 2)
  string(JSON ok_${i} GET "${out}" farms ${i} ok)
endforeach()
string(JSON error GET "${out}" farms 1 error)
if(NOT ok_0 STREQUAL "ON" OR NOT ok_1 STREQUAL "OFF" OR NOT ok_2 STREQUAL "ON")
  message(FATAL_ERROR "the farm in use was not skipped alone:\n${out}")
endif()
expect_in("${error}" "사용중입니다")
