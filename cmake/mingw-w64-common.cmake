# What both Windows cross toolchains share: the target, the MinGW-w64 root and
# Wine to run the test programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages are searched in the root and in CMAKE_PREFIX_PATH, so that a
# consumer finds an installed cross-built package wherever it was put.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# ctest runs the .exe files under Wine, through a wrapper that keeps Wine's
# lingering desktop process off ctest's output pipe.
foreach(candidate /usr/bin/wine64 /usr/bin/wine /usr/lib/wine/wine64)
    if(NOT CMAKE_CROSSCOMPILING_EMULATOR AND EXISTS ${candidate})
        set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
    endif()
endforeach()
