# Where a freshly built or an installed program finds the shipped standard library.
include(GNUInstallDirs)
target_compile_definitions(ruvanta_farmfile PRIVATE
  RUVANTA_BUILD_DATA_DIR="${CMAKE_BINARY_DIR}/data"
  RUVANTA_INSTALL_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/ruvanta")
