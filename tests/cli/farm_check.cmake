# ruvanta-cli new and check: a new farm file passes the check, an existing one is replaced
# only on request (and kept as .dbk), and files that are no farm files are refused.
# Run with -DCLI=<ruvanta-cli> -DSQLITE3=<sqlite3> -DWORK=<scratch folder>.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{RUVANTA_HOME} "${WORK}/home")

function(expect_run expected_rc expected_err)
  execute_process(COMMAND ${CLI} ${ARGN} WORKING_DIRECTORY "${WORK}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${ARGN}: exit ${rc}, expected ${expected_rc}\n${err}")
  endif()
  string(FIND "${err}" "${expected_err}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: stderr lacks\n  ${expected_err}\ngot\n  ${err}")
  endif()
endfunction()

function(query out sql)
  execute_process(COMMAND ${SQLITE3} "${WORK}/farm.mdb" "${sql}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sqlite3 ${sql}: ${err}")
  endif()
  string(STRIP "${text}" text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(expect_query sql expected)
  query(got "${sql}")
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${sql}:\n  got      ${got}\n  expected ${expected}")
  endif()
endfunction()

set(farm "${WORK}/farm.mdb")
expect_run(0 "자료파일 ${farm}를 새로 생성하였습니다." new farm.mdb)
expect_run(0 "" check farm.mdb)
expect_query("SELECT count(*) FROM sqlite_master WHERE type = 'table'" "12")
expect_query("SELECT count(*) FROM 원료명" "78")
expect_query("SELECT 원료구분 FROM 원료명 WHERE 원료명 = '물'" "보충사료")
expect_query("SELECT count(*) FROM 사양단계" "12")
expect_query("SELECT group_concat(영양소명, ',') FROM (SELECT 영양소명 FROM 영양소명 ORDER BY 표시순서)"
             "단가,건물,수분,TDN,조단백,조지방,조회분,조섬유,NDF,ADF,칼슘,인")
expect_query("SELECT dflt_value FROM pragma_table_info('축군') WHERE name = '임신일수'" "222")

# An existing file is kept unless --overwrite is given; then it becomes the backup.
query(dummy "INSERT INTO 축군명 (축군명) VALUES ('옛 축군')")
expect_run(1 "자료파일(${farm})이 이미 있습니다.  덮어 쓸까요?" new farm.mdb)
expect_query("SELECT count(*) FROM 축군명" "1")
expect_run(0 "기존 자료파일은 ${WORK}/farm.dbk로 보관됩니다." new farm.mdb --overwrite)
expect_query("SELECT count(*) FROM 축군명" "0")
if(NOT EXISTS "${WORK}/farm.dbk")
  message(FATAL_ERROR "no backup farm.dbk")
endif()

# Files that are no farm files.
query(dummy "DROP TABLE 축군원료성분표")
expect_run(1 "농장 자료파일이 아닙니다." check farm.mdb)
expect_run(1 "농장 자료파일(none.mdb)을 찾을 수 없습니다." check none.mdb)
file(WRITE "${WORK}/text.mdb" "not a database at all, just some text that fills a page or so")
expect_run(1 "file is not a database" check text.mdb)
expect_run(1 "를 생성할 수 없습니다." new "${WORK}/no such folder/farm.mdb")
expect_run(2 "" new)
