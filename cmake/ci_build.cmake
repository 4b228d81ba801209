# CI builds every file once from a clean tree: debug information is line tables only (enough
# for a sanitizer's stack), and the sanitizer build optimises at -O1, where most of its compile
# time went. A developer's build keeps full debug information.
option(STOREROOM_CI_BUILD "Keep debug information small, the sanitizer build at -O1, sources compiled in batches" OFF)

if(STOREROOM_CI_BUILD)
  if(STOREROOM_SANITIZE)
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  else()
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  endif()
endif()

# Options of the test programs' own sources (tests/CMakeLists.txt). The plain build compiles
# them as the program: the libraries are static, so a header template or inline function a test
# instantiates may be the copy the linker keeps for the library code the test calls, and the
# tests must run the code the package ships. Only the sanitizer build, which ships nothing,
# compiles them at -O0: its instrumented assertions took most of its compile time.
set(STOREROOM_TEST_COMPILE_OPTIONS "")
if(STOREROOM_CI_BUILD AND STOREROOM_SANITIZE)
  set(STOREROOM_TEST_COMPILE_OPTIONS -O0)
endif()

# CI also compiles each library and test program in batches of sources: most of a source's
# compile time is the Qt, standard and GoogleTest headers, read once per batch instead of once
# per source. A developer's build compiles each source on its own: the compiler cache serves
# that best, and a source that lacks an include of its own fails there. In a batch every source
# reads as an included file, where GCC takes a class with a base in an unnamed namespace for a
# header's fault.
option(STOREROOM_UNITY "Compile the sources of each target in batches" ${STOREROOM_CI_BUILD})
if(STOREROOM_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  add_compile_options(-Wno-subobject-linkage)
endif()
