# The feed facts the standard library is built from, to compare the built library with.
target_compile_definitions(core_farmfile_tests PRIVATE
  RUVANTA_FEED_FACTS="${CMAKE_SOURCE_DIR}/data/feed_facts.csv")
target_compile_definitions(core_farmfile_tests PRIVATE
  RUVANTA_FEED_PRICES="${CMAKE_SOURCE_DIR}/data/prices_2024.csv"
  RUVANTA_COMPOSITION_GAPS="${CMAKE_SOURCE_DIR}/data/composition_gaps.csv")
