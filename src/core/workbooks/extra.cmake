# Workbook files: libzip + libdeflate + pugixml read .xlsx, FreeXL + libgsf read .xls, libxlsxwriter
# writes .xlsx. All from the distribution's packages (pkg-config).
pkg_check_modules(RUVANTA_WORKBOOK_LIBS REQUIRED IMPORTED_TARGET
                  libzip libdeflate pugixml freexl libgsf-1 xlsxwriter)
target_link_libraries(ruvanta_workbooks PUBLIC PkgConfig::RUVANTA_WORKBOOK_LIBS)
