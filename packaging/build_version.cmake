# The package's version: the program's version and a build part that grows with every commit
# (the commits reachable from HEAD), so apt takes a package built later as newer.
# STOREROOM_BUILD_NUMBER, when set in the environment, names the build part instead (a source
# tree without git history); without either it is 0.
# In: STOREROOM_PROGRAM_VERSION, STOREROOM_SOURCE_DIR. Out: STOREROOM_PACKAGE_VERSION.
set(_build "$ENV{STOREROOM_BUILD_NUMBER}")
if(_build STREQUAL "")
  execute_process(COMMAND git -C "${STOREROOM_SOURCE_DIR}" rev-list --count HEAD
                  OUTPUT_VARIABLE _build OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _git_result ERROR_QUIET)
  if(NOT _git_result EQUAL 0 OR NOT _build MATCHES "^[0-9]+$")
    set(_build 0)
  endif()
endif()
if(NOT _build MATCHES "^[0-9]+$")
  message(FATAL_ERROR "STOREROOM_BUILD_NUMBER must be a number, not '${_build}'")
endif()
set(STOREROOM_PACKAGE_VERSION "${STOREROOM_PROGRAM_VERSION}+${_build}")
