# CI builds every file once from a clean tree: debug information is line tables only (enough
# for a sanitizer's stack), and the sanitizer build optimises at -O1, where most of its compile
# time went. A developer's build keeps full debug information.
option(STOREROOM_CI_BUILD "Keep debug information small and the sanitizer build at -O1" OFF)

if(STOREROOM_CI_BUILD)
  if(STOREROOM_SANITIZE)
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
  else()
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
  endif()
endif()
