# The extra limits' rows are checked against GLPK, used by the tests only.
find_library(GLPK_LIBRARY glpk REQUIRED)
find_path(GLPK_INCLUDE_DIR glpk.h REQUIRED)
target_link_libraries(core_formulation_tests PRIVATE ${GLPK_LIBRARY})
target_include_directories(core_formulation_tests PRIVATE ${GLPK_INCLUDE_DIR})
