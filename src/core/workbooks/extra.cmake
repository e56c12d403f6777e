# Workbook files: libzip + libdeflate + pugixml read .xlsx, libxlsxwriter writes .xlsx. All
# from the distribution's packages (pkg-config). An .xls is read by the reader program
# (src/xlsreader), the only part linked with FreeXL and libgsf.
pkg_check_modules(RUVANTA_WORKBOOK_LIBS REQUIRED IMPORTED_TARGET libzip libdeflate pugixml xlsxwriter)
target_link_libraries(ruvanta_workbooks PUBLIC PkgConfig::RUVANTA_WORKBOOK_LIBS)
# Where the build puts the .xls reader program, for the executables of the build tree.
target_compile_definitions(ruvanta_workbooks PRIVATE
  RUVANTA_BUILD_TREE="${CMAKE_BINARY_DIR}"
  RUVANTA_BUILD_XLS_READER="$<TARGET_FILE:ruvanta-xls-reader>")
