# ruvanta-cli export and import: the example farm's composition table out to a workbook
# and into a new farm, which then exports the very same table; refusals exit non-zero.
# Run with -DCLI=<path> -DWORK=<scratch folder>.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/a ${WORK}/b)
set(ENV{RUVANTA_HOME} ${WORK}/home)
set(demo ${WORK}/a/농장.mdb)
set(plain ${WORK}/b/농장.mdb)

include(${CMAKE_CURRENT_LIST_DIR}/cli_run.cmake)

run(0 new --demo ${demo})
run(0 new ${plain})
# Export only reads the farm: no lock is needed and the file stays byte for byte.
file(SHA256 ${demo} before)
cmake_host_system_information(RESULT host QUERY HOSTNAME)
file(WRITE ${demo}.lock "1\n${host}\nruvanta\n")  # process 1 always runs
run(0 export ${demo} ${WORK}/demo.xlsx)
file(REMOVE ${demo}.lock)
file(SHA256 ${demo} after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "export changed the farm file")
endif()

# The plain farm takes the example farm's table; exported again it is the same workbook
# sheet (both farms have the same file name, so even the title in A1 agrees).
run(0 import ${plain} ${WORK}/demo.xlsx)
if(NOT out MATCHES "원료 [0-9]+개를 가져왔습니다.\n엑셀 파일에 없는 원료 [0-9]+개를 원료 목록에서 삭제했습니다")
  message(FATAL_ERROR "import said: ${out}")
endif()
run(0 export ${plain} ${WORK}/plain.xlsx)
file(ARCHIVE_EXTRACT INPUT ${WORK}/demo.xlsx DESTINATION ${WORK}/demo)
file(ARCHIVE_EXTRACT INPUT ${WORK}/plain.xlsx DESTINATION ${WORK}/plain)
foreach(part xl/worksheets/sheet1.xml xl/sharedStrings.xml xl/styles.xml)
  file(READ ${WORK}/demo/${part} a)
  file(READ ${WORK}/plain/${part} b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${part} differs after export, import and export")
  endif()
endforeach()

# Refusals: not a workbook, a missing file, an existing output, wrong arguments.
run(1 import ${plain} ${plain})
if(NOT err MATCHES "엑셀 파일")
  message(FATAL_ERROR "import of a farm file said: ${err}")
endif()
run(1 import ${plain} ${WORK}/없음.xlsx)
if(NOT err MATCHES "파일을 찾을 수 없습니다")
  message(FATAL_ERROR "import of a missing file said: ${err}")
endif()
run(1 export ${plain} ${WORK}/plain.xlsx)
run(0 export ${plain} ${WORK}/plain.xlsx --overwrite)
run(2 import ${plain})
run(2 export ${plain})
run(0 check ${plain})
