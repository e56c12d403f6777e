# ruvanta-cli report and composition-report on the example farm: the PDFs are read back
# with pdftotext. Most texts are compared without blanks (a reader rebuilds the blanks from
# the gaps and may join or split table cells); texts with blanks must read back with real
# blanks, never with U+0001 or another stand-in.
# Run with -DCLI=<path> -DWORK=<scratch folder> -DPDFTOTEXT=<path> -DSQLITE3=<path>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{RUVANTA_HOME} ${WORK}/home)
set(farm ${WORK}/예제농장.mdb)

include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

# The text of a PDF without blanks (text), its lines with each run of blanks made one blank
# (words), and the page count pdftotext sees (form feeds). No control character but line and
# page breaks may come back.
function(pdf_text pdf)
  execute_process(COMMAND ${PDFTOTEXT} -enc UTF-8 ${pdf} - RESULT_VARIABLE rc OUTPUT_VARIABLE text)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdftotext ${pdf} failed")
  endif()
  string(ASCII 12 ff)
  string(ASCII 1 2 3 4 5 6 7 8 11 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 controls)
  string(REGEX MATCH "[${controls}]" control "${text}")
  if(NOT control STREQUAL "")
    message(FATAL_ERROR "${pdf}: a control character in the PDF text (a blank read back wrongly?):\n${text}")
  endif()
  string(REGEX MATCHALL "${ff}" feeds "${text}")
  list(LENGTH feeds pages)
  string(REGEX REPLACE "[ \t]+" " " words "${text}")
  string(REGEX REPLACE "[ \t\r\n${ff}]" "" text "${text}")
  set(text "${text}" PARENT_SCOPE)
  set(words "${words}" PARENT_SCOPE)
  set(pages ${pages} PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(REPLACE " " "" what "${what}")
  string(FIND "${text}" "${what}" at)
  if(at LESS 0)
    message(FATAL_ERROR "'${what}' not in the PDF text:\n${text}")
  endif()
endfunction()

# A text with its blanks, as a reader copies it out of the PDF.
function(expect_words words what)
  string(REGEX REPLACE " +" " " what "${what}")
  string(FIND "${words}" "${what}" at)
  if(at LESS 0)
    message(FATAL_ERROR "'${what}' not in the PDF text with its blanks:\n${words}")
  endif()
endfunction()

run(0 new --demo ${farm})
string(TIMESTAMP today "%Y-%m-%d")

# The ration report of an example group: one page with the frame and the three sections.
set(group "거세우 비육 후기")
run(0 report ${farm} ${group} ${WORK}/ration.pdf)
pdf_text(${WORK}/ration.pdf)
if(NOT pages EQUAL 1)
  message(FATAL_ERROR "ration report: ${pages} pages, expected 1")
endif()
foreach(what "${group}  배합비 분석" "축군정보" "영양소 분석" "배합비 분석" "Ruvanta" "${farm} (${today} 인쇄)"
        "1 / 1" "비육 후기" "원/두/일")
  expect_in("${text}" "${what}")
endforeach()
# The totals row: its caption spans two columns, and a reader may give its two syllables
# apart (they stand at the two ends of the cell); both are there, the 합 first.
string(FIND "${text}" "합" sum_at)
string(FIND "${text}" "100.000" total_at)
if(sum_at LESS 0 OR total_at LESS 0)
  message(FATAL_ERROR "the ration report has no totals row:\n${text}")
endif()
foreach(what "${group}  배합비 분석" "거세우 육성 및 비육" "미네랄·비타민 프리믹스" "(${today} 인쇄)")
  expect_words("${words}" "${what}")
endforeach()

# With every candidate ingredient the document is laid out again and still prints.
run(0 report ${farm} ${group} ${WORK}/all.pdf --all-ingredients)

# The composition report: landscape pages of 30 ingredients, numbered n / N.
run(0 composition-report ${farm} ${WORK}/composition.pdf)
pdf_text(${WORK}/composition.pdf)
if(pages LESS 2)
  message(FATAL_ERROR "composition report: ${pages} pages")
endif()
foreach(what "원료성분표" "원료 구분" "원료명" "(%건물)" "${farm} (${today} 인쇄)" "1 / ${pages}" "${pages} / ${pages}")
  expect_in("${text}" "${what}")
endforeach()
foreach(what "원료 구분" "볶은콩(전지대두 열처리)" "볏짚 곤포사일리지")
  expect_words("${words}" "${what}")
endforeach()

# Bad input: an unknown group, a folder that does not exist, a file that is no farm file.
run(1 report ${farm} "없는 축군" ${WORK}/x.pdf)
run(1 report ${farm} ${group} ${WORK}/없는폴더/x.pdf)
string(FIND "${err}" "PDF 파일을 저장할 수 없습니다." at)
if(at LESS 0)
  message(FATAL_ERROR "no message for a missing folder: ${err}")
endif()
run(1 composition-report ${WORK}/없는파일.mdb ${WORK}/y.pdf)
run(2 report ${farm})

# --- report only reads ------------------------------------------------------------------------
# No lock is taken (another program holding the farm does not stop it) and nothing is written,
# not even the recent group (거세우 비육 전기 after --demo; another group is printed).
function(expect_unchanged file hash)
  file(SHA256 ${file} now)
  if(NOT now STREQUAL hash)
    message(FATAL_ERROR "report changed ${file}")
  endif()
endfunction()
set(copy ${WORK}/copy.mdb)
file(COPY_FILE ${farm} ${copy})
file(SHA256 ${copy} hash)
cmake_host_system_information(RESULT host QUERY HOSTNAME)
file(WRITE ${copy}.lock "1\n${host}\nruvanta\n")  # process 1 always runs
run(0 report ${copy} "암소 육성" ${WORK}/cow.pdf)
expect_unchanged(${copy} ${hash})
file(REMOVE ${copy}.lock)
run(0 composition-report ${copy} ${WORK}/composition2.pdf)
expect_unchanged(${copy} ${hash})

# --- a ration that cannot pass for a valid one: printed, said on stderr, exit 3 ---------------------
function(sql file statement)
  execute_process(COMMAND ${SQLITE3} ${file} "${statement}" RESULT_VARIABLE rc ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sqlite3 ${statement}: ${e}")
  endif()
endfunction()
function(expect_err what)
  string(FIND "${err}" "${what}" at)
  if(at LESS 0)
    message(FATAL_ERROR "'${what}' not on stderr:\n${err}")
  endif()
endfunction()
# The library price of one of the group's feeds changed since the ration was calculated.
file(COPY_FILE ${farm} ${copy})
sql(${copy} "update 원료성분표 set 함량 = 함량 + 50 where 영양소명 = '단가' and 원료명 = '대두박'")
file(SHA256 ${copy} hash)
file(REMOVE ${WORK}/stale.pdf)
run(3 report ${copy} "암소 육성" ${WORK}/stale.pdf)
expect_err("원료성분표가 변경되었습니다.")
expect_err("암소 육성: 재계산이 필요한 배합비입니다.")
expect_unchanged(${copy} ${hash})
if(NOT EXISTS ${WORK}/stale.pdf)
  message(FATAL_ERROR "the report of a stale ration was not written")
endif()
# Limits no ration can meet: the saved ration breaks them. solve says the same with its 3.
file(COPY_FILE ${farm} ${copy})
sql(${copy} "update 요구항목 set 요구량하한_P = 400, 요구량상한_P = 500 where 축군명 = '암소 육성' and 요구항목 = '조단백'")
file(SHA256 ${copy} hash)
run(3 report ${copy} "암소 육성" ${WORK}/infeasible.pdf)
expect_err("암소 육성: 제한 안에서는 배합비를 구할 수 없습니다(허용범위 초과).")
expect_unchanged(${copy} ${hash})
run(3 solve ${copy} "암소 육성")
# A group without a calculated ration.
sql(${copy} "insert into 축군명 (축군명) values ('빈 축군'); insert into 축군 (축군명, 축종) values ('빈 축군', 2)")
run(3 report ${copy} "빈 축군" ${WORK}/empty.pdf)
expect_err("빈 축군: 계산된 배합비가 없습니다.")
# A PDF that cannot be written is a failure, not a 3.
run(1 report ${copy} "암소 육성" ${WORK}/없는폴더/x.pdf)

# --- --charts: a last page with the three charts, read back from the PDF ----------------------
run(0 report ${farm} ${group} ${WORK}/charts.pdf --charts)
pdf_text(${WORK}/charts.pdf)
if(NOT pages EQUAL 2)
  message(FATAL_ERROR "ration report with charts: ${pages} pages, expected 2")
endif()
string(ASCII 12 ff)
execute_process(COMMAND ${PDFTOTEXT} -enc UTF-8 -f 2 -l 2 ${WORK}/charts.pdf - OUTPUT_VARIABLE page2)
string(REGEX REPLACE "[ \t\r\n${ff}]" "" page2 "${page2}")
foreach(what "한눈에 보기" "요구량 대비 공급량" "배합 구성" "배합비용 구성" "원/두/일" "건물섭취량(kg 건물)"
        "TDN(kg)" "조단백(g)" "조사료" "농후사료" "볏짚" "2 / 2" "${group}  배합비 분석")
  expect_in("${page2}" "${what}")
endforeach()
# Every requirement bar's supply as % of its requirement, as the saved ration gives it.
execute_process(COMMAND ${SQLITE3} ${farm}
  "select printf('%.1f', 공급량 / 요구량 * 100) from 요구항목 where 축군명 = '${group}' and 요구량 > 0"
  OUTPUT_VARIABLE percents RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sqlite3 could not read the requirement rows")
endif()
string(REGEX MATCHALL "[0-9]+\\.[0-9]" percents "${percents}")
list(LENGTH percents count)
if(count LESS 8)
  message(FATAL_ERROR "only ${count} requirement rows: ${percents}")
endif()
foreach(p ${percents})
  expect_in("${page2}" "${p}%")
endforeach()
