# How the modules are linked: static libraries by default, shared ones (.so,
# or DLLs with their import libraries) with -DBUILD_SHARED_LIBS=ON.
option(BUILD_SHARED_LIBS "Build the modules as shared libraries (DLLs on Windows)" OFF)
# What the modules are, for folders that build their own helpers static
# whatever BUILD_SHARED_LIBS says (the tests).
set(KELMO_SHARED_MODULES ${BUILD_SHARED_LIBS})

# kelmo_module_linkage(<target> <MODULE>): the defines of a module, among
# them those behind its KELMO_<MODULE>_API (include/kelmo/<module>/Export.hpp).
# A DLL exports its names while it is compiled; every program using a static
# module is told so, so that it does not look for them in a DLL.
function(kelmo_module_linkage target module)
    get_target_property(type ${target} TYPE)
    # The Windows SDK's <windows.h> defines min and max as macros for C++
    # too (MinGW's only for C), which would break the modules' std::min and
    # numeric_limits<...>::max() with other toolchains.
    if(WIN32)
        target_compile_definitions(${target} PRIVATE NOMINMAX)
    endif()
    if(type STREQUAL "SHARED_LIBRARY")
        target_compile_definitions(${target} PRIVATE KELMO_${module}_EXPORTS)
        # Installed side by side, the modules find one another (and the
        # stand-in) in their own folder.
        if(NOT WIN32)
            set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
        endif()
    else()
        target_compile_definitions(${target} PUBLIC KELMO_STATIC)
    endif()
endfunction()

# With MinGW, DLLs and the programs that use them share one copy of the C++
# runtime: with a copy linked into each DLL, streams and locales made by one
# module are not understood by another (std::bad_cast on kx::err()). The
# runtime's DLLs are those of MinGW's GCC (Clang for the MinGW target links
# the same runtime), installed beside the modules' DLLs.
set(KELMO_RUNTIME_DLLS "")
if(MINGW AND KELMO_SHARED_MODULES)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set(kelmo_runtime_gxx ${CMAKE_CXX_COMPILER})
    else()
        find_program(kelmo_runtime_gxx NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++
                     REQUIRED)
    endif()
    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${kelmo_runtime_gxx} -print-file-name=${dll}
                        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "MinGW's runtime DLL ${dll} not found (asked ${kelmo_runtime_gxx})")
        endif()
        get_filename_component(path "${path}" REALPATH)
        list(APPEND KELMO_RUNTIME_DLLS "${path}")
    endforeach()
endif()

# kelmo_copy_runtime_dlls(<target>): with DLLs, a copy of each DLL the
# program loads (the modules' and MinGW's runtime) is put beside it after
# every link, so that it starts from its build folder (Windows looks for DLLs
# in the program's folder first).
function(kelmo_copy_runtime_dlls target)
    if(WIN32 AND KELMO_SHARED_MODULES)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_RUNTIME_DLLS:${target}>
                    ${KELMO_RUNTIME_DLLS} $<TARGET_FILE_DIR:${target}>
            COMMAND_EXPAND_LISTS)
    endif()
endfunction()
