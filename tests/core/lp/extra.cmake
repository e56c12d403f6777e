# The simplex is checked against GLPK, used by the tests only.
find_library(GLPK_LIBRARY glpk REQUIRED)
find_path(GLPK_INCLUDE_DIR glpk.h REQUIRED)
target_link_libraries(core_lp_tests PRIVATE ${GLPK_LIBRARY})
target_include_directories(core_lp_tests PRIVATE ${GLPK_INCLUDE_DIR})
# The reference transcription of the simplex rounds like the solver: no fused multiply-add.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/core/lp/simplex_reference.cpp
                            TARGET_DIRECTORY core_lp_tests PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
