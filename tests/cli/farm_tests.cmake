# --- new, check --------------------------------------------------------------------------
# Included from tests/cli/CMakeLists.txt.
find_program(RUVANTA_SQLITE3 sqlite3 REQUIRED)
add_test(NAME cli_farm_file
         COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:ruvanta-cli> -DSQLITE3=${RUVANTA_SQLITE3}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/farm_check
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/farm_check.cmake)
set_tests_properties(cli_farm_file PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8")
