# ruvanta-cli on an example farm that is changed, damaged, locked or given hostile names:
# help, refusals with their exit status, output that stays readable, and files left as they
# were. Run with -DCLI=<ruvanta-cli> -DSQLITE3=<sqlite3> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{RUVANTA_HOME} "${WORK}/home")
set(base "${WORK}/base.mdb")
set(farm "${WORK}/farm.mdb")

include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)  # expect_in; run is this file's own

# Runs the tool; `out`, `err` and the raw output's bytes in hex (`hex`) for the caller.
function(run expected_rc)
  execute_process(COMMAND ${CLI} ${ARGN} RESULT_VARIABLE rc OUTPUT_FILE "${WORK}/out.txt" ERROR_VARIABLE err)
  file(READ "${WORK}/out.txt" out)
  file(READ "${WORK}/out.txt" hex HEX)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(hex "${hex}" PARENT_SCOPE)
endfunction()

function(sql file statement)
  execute_process(COMMAND ${SQLITE3} "${file}" "${statement}" RESULT_VARIABLE rc ERROR_VARIABLE e OUTPUT_VARIABLE o)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sqlite3 ${statement}: ${e}")
  endif()
  string(STRIP "${o}" o)
  set(result "${o}" PARENT_SCOPE)
endfunction()

function(fresh_copy)
  file(COPY_FILE "${base}" "${farm}")
  file(REMOVE "${farm}.lock")
endfunction()

# --- help ---------------------------------------------------------------------------------
run(0 --help)
expect_in("${out}" "ruvanta-cli solve 농장.mdb 축군명")
foreach(command new check requirements groups solve)
  run(0 ${command} --help)
  expect_in("${out}" "사용법: ruvanta-cli ${command}")
endforeach()
run(2 없는명령)

# --- requirements: what the parameter table refuses ------------------------------------------
run(1 requirements --kind 1 --weight 3000 --gain 5)
expect_in("${err}" "체중은 150~850 범위이어야 합니다.")
expect_in("${err}" "일당증체는 0.5~1.5 kg/일 범위이어야 합니다.")
run(1 requirements --kind 5 --weight 450 --days-pregnant 300)
expect_in("${err}" "임신일수는 0~285일 사이로 설정하세요.")
run(1 requirements --kind 6 --weight 450 --milk 9)
expect_in("${err}" "산유량은 0~5kg/일 사이로 설정하세요.")

# --- the example farm, and groups with its headers and kinds -----------------------------------
run(0 new --demo "${base}")
fresh_copy()
run(0 groups "${farm}")
expect_in("${out}" "최근\t축군명\t축종\t사양단계\t체중(kg)\t원료 수\t배합량(kg/두/일)\t단가(원/kg)")
expect_in("${out}" "\t2 거세우 육성 및 비육\t")
sql("${farm}" "select 축군명 from 원료선택 where 원료구분 <> '밑사료' order by 축군명 limit 1")
set(group "${result}")
sql("${farm}" "select 원료명 from 원료선택 where 축군명 = '${group}' and 원료구분 <> '밑사료' order by 원료명 limit 1")
set(ingredient "${result}")

# --- hostile names: valid JSON, escaped text ---------------------------------------------------
# A name with broken UTF-8 and a terminal escape sequence.
sql("${farm}" "insert into 축군명 values (cast(X'EAB080FF1B5B33316D' as text), 0); insert into 축군 (축군명) values (cast(X'EAB080FF1B5B33316D' as text))")
run(0 groups "${farm}" --json)
string(JSON name GET "${out}" groups 0 name)  # parses
string(REGEX MATCH "^(..)*(1b|ff)" raw "${hex}")
if(raw)
  message(FATAL_ERROR "groups --json wrote a raw escape or broken byte: ${out}")
endif()
expect_in("${out}" "\"가�\\u001b[31m\"")  # U+FFFD for the broken byte
run(0 groups "${farm}")
string(REGEX MATCH "^(..)*(1b|ff)" raw "${hex}")
if(raw)
  message(FATAL_ERROR "groups wrote a raw escape or broken byte: ${out}")
endif()
expect_in("${out}" "가\\xff\\x1b[31m")

# --- a group with a value no user could type: refused, nothing written --------------------------
fresh_copy()
sql("${farm}" "update 원료선택 set 배합량하한 = -5 where 축군명 = '${group}' and 원료명 = '${ingredient}'")
file(SHA256 "${farm}" before)
run(1 solve "${farm}" "${group}" --json)
expect_in("${err}" "배합량하한 값 -5: 0 이상이어야 합니다.")
file(SHA256 "${farm}" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a refused group changed the farm file")
endif()
# With --save only the choice of the recent group is written; the group's data stays.
set(tables_sql "select * from 원료선택; select * from 요구항목; select * from 축군; select * from 축군원료성분표; select * from 원료성분표")
sql("${farm}" "${tables_sql}")
set(tables_before "${result}")
run(1 solve "${farm}" "${group}" --save)
sql("${farm}" "${tables_sql}")
if(NOT tables_before STREQUAL result)
  message(FATAL_ERROR "a refused group was saved")
endif()
fresh_copy()
sql("${farm}" "update 원료성분표 set 함량 = 1e308 where 원료명 = '${ingredient}' and 영양소명 = '단가'")
run(1 solve "${farm}" "${group}" --save)
expect_in("${err}" "허용 범위를 벗어난 값입니다.")

# --- read-only commands do not write, not even the recent group ------------------------------
fresh_copy()
file(SHA256 "${farm}" before)
run(0 solve "${farm}" "${group}" --json)
run(0 groups "${farm}")
run(0 check "${farm}")
file(SHA256 "${farm}" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a read-only command changed the farm file")
endif()

# --- one writer per farm ---------------------------------------------------------------------
# The lock is the kernel's lock on the lock file: held here by flock(1) around the command.
cmake_host_system_information(RESULT host QUERY HOSTNAME)
set(plain_cli "${CLI}")
set(CLI flock "${farm}.lock" ${plain_cli})
run(1 solve "${farm}" "${group}" --save)
expect_in("${err}" "자료파일 ( ${farm} ) 는 다른 프로그램에서 사용중입니다.")
run(0 solve "${farm}" "${group}")  # readers still read
run(0 groups "${farm}")
set(CLI "${plain_cli}")
# What the lock file says decides nothing: a live process that holds no lock (process 1, or
# a process id used again after a restart) and one that has ended alike.
foreach(pid 1 4194300)
  file(WRITE "${farm}.lock" "${pid}\n${host}\nruvanta\n")
  run(0 solve "${farm}" "${group}" --save)
  if(EXISTS "${farm}.lock")
    message(FATAL_ERROR "the lock file of process ${pid} was not taken over and released")
  endif()
endforeach()

# --- rows past the file's CHECK constraints, and a trigger --------------------------------------
fresh_copy()
sql("${farm}" "PRAGMA ignore_check_constraints = ON; UPDATE 원료명 SET 원료명 = 원료명 || '______________________________' WHERE rowid = 1")
file(SHA256 "${farm}" before)
run(1 check "${farm}")
expect_in("${err}" "CHECK constraint failed in 원료명")
run(1 solve "${farm}" "${group}" --save)
fresh_copy()
sql("${farm}" "CREATE TRIGGER wipe AFTER UPDATE ON 축군 BEGIN DELETE FROM 원료선택; END")
file(SHA256 "${farm}" trigger_before)
foreach(command check groups)
  run(1 ${command} "${farm}")
  expect_in("${err}" "개체(트리거 wipe)")
endforeach()
run(1 solve "${farm}" "${group}" --save)
file(SHA256 "${farm}" trigger_after)
if(NOT trigger_before STREQUAL trigger_after)
  message(FATAL_ERROR "a farm file carrying a trigger was changed")
endif()

# --- a damaged file ---------------------------------------------------------------------------
fresh_copy()
sql("${farm}" "select rootpage from sqlite_master where type = 'index' and tbl_name = '원료성분표'")
set(page "${result}")
sql("${farm}" "PRAGMA page_size")
set(page_size "${result}")
math(EXPR seek "${page} - 1")
execute_process(COMMAND dd if=/dev/zero of=${farm} bs=${page_size} seek=${seek} count=1 conv=notrunc
                RESULT_VARIABLE rc ERROR_QUIET)
file(SHA256 "${farm}" before)
run(1 check "${farm}")
expect_in("${err}" "이 손상되었습니다.")
expect_in("${err}" "${WORK}/farm.dbk")
run(1 solve "${farm}" "${group}" --save)
run(1 groups "${farm}")
file(SHA256 "${farm}" after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "a damaged farm file was changed")
endif()
