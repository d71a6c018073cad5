# Cross-build for 64-bit Windows with Clang against MinGW-w64's headers and
# libraries (the posix threads variant of its GCC runtime), linked by
# MinGW-w64's linker.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET x86_64-w64-mingw32)

# Clang does not recognise the version folder of Debian's posix variant
# ("12-posix"), so its C++ headers and runtime folder are named here.
file(GLOB kelmo_mingw_gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/x86_64-w64-mingw32/*-posix)
list(GET kelmo_mingw_gcc_dirs -1 kelmo_mingw_gcc)
set(kelmo_mingw_cxx ${kelmo_mingw_gcc}/include/c++)
string(JOIN " " kelmo_mingw_cxx_flags
    -isystem ${kelmo_mingw_cxx}
    -isystem ${kelmo_mingw_cxx}/x86_64-w64-mingw32
    -isystem ${kelmo_mingw_cxx}/backward)
# GCC's runtime keeps thread_local data in emulated TLS; Clang must agree.
set(CMAKE_C_FLAGS_INIT "-femulated-tls")
set(CMAKE_CXX_FLAGS_INIT "-femulated-tls ${kelmo_mingw_cxx_flags}")
set(kelmo_mingw_link_flags "-L${kelmo_mingw_gcc} -pthread -fuse-ld=/usr/bin/x86_64-w64-mingw32-ld")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${kelmo_mingw_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${kelmo_mingw_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${kelmo_mingw_link_flags}")
