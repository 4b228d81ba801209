# The hardening Debian builds its packages with (dpkg-buildflags): a stack protector, checked
# string and memory functions, a read-only relocation table bound at start, and a
# position-independent program.
option(STOREROOM_HARDENING "Build with the hardening flags of Debian's packages" ON)
# Left out of the sanitizer build: the checked functions would stand between the sanitizers'
# own interceptors and the calls they watch.
if(STOREROOM_SANITIZE OR NOT STOREROOM_HARDENING)
  return()
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
# The checks need the optimiser; a Debug build (-O0) would only warn.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_link_options(-Wl,-z,relro -Wl,-z,now)
