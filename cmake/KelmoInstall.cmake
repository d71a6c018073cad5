# Installs headers, the libraries, a CMake package with the components
# system, window, graphics and audio, and a pkg-config file per module.
include(CMakePackageConfigHelpers)

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/kelmo DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${KELMO_CONFIG_HEADER} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/kelmo)

set(kelmo_install_targets)
foreach(target kelmo-platform kelmo-system kelmo-window kelmo-graphics kelmo-audio)
    if(TARGET ${target})
        list(APPEND kelmo_install_targets ${target})
    endif()
endforeach()
# The stand-in's system headers (windows.h, GL/gl.h, ...) go to a folder of
# their own, on the include path of the stand-in's target alone.
set(kelmo_standin_includedir ${CMAKE_INSTALL_INCLUDEDIR}/kelmo-win32-standin)
if(KELMO_STANDIN)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/ DESTINATION ${kelmo_standin_includedir})
endif()

install(TARGETS ${kelmo_install_targets} EXPORT kelmoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The DLLs of MinGW's runtime that shared modules use, beside them.
if(KELMO_RUNTIME_DLLS)
    install(FILES ${KELMO_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT kelmoTargets NAMESPACE kelmo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kelmo)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/kelmoConfig.cmake.in
    ${PROJECT_BINARY_DIR}/kelmoConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kelmo)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/kelmoConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/kelmoConfig.cmake ${PROJECT_BINARY_DIR}/kelmoConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/kelmo)

# pkg-config: kelmo-<module>.pc, relocatable (paths relative to the file).
set(kelmo_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH kelmo_pc_prefix_from_pcdir /prefix/${kelmo_pc_dir} /prefix)
string(REGEX REPLACE "/$" "" kelmo_pc_prefix_from_pcdir "${kelmo_pc_prefix_from_pcdir}")
get_target_property(kelmo_library_type kelmo-system TYPE)
if(kelmo_library_type STREQUAL "STATIC_LIBRARY")
    set(kelmo_pc_static ON)
else()
    set(kelmo_pc_static OFF)
endif()

# kelmo_write_pc(<module> REQUIRES <pc names> SYSTEM_LIBS <flags> [LIBS <flags>]
#                [LIBRARY <name>] [CFLAGS <flags>])
# System libraries go to Libs for static modules, which do not carry them,
# and to Libs.private for shared ones; LIBS go to Libs in both.
function(kelmo_write_pc module)
    cmake_parse_arguments(arg "" "LIBRARY" "REQUIRES;SYSTEM_LIBS;LIBS;CFLAGS" ${ARGN})
    set(kelmo_pc_module ${module})
    list(JOIN arg_REQUIRES ", " kelmo_pc_requires)
    list(JOIN arg_SYSTEM_LIBS " " system_libs)
    list(JOIN arg_LIBS " " kelmo_pc_libs)
    set(kelmo_pc_libs_private "")
    if(kelmo_pc_static)
        string(JOIN " " kelmo_pc_libs ${kelmo_pc_libs} ${system_libs})
    else()
        set(kelmo_pc_libs_private "${system_libs}")
    endif()
    set(kelmo_pc_cflags "")
    if(arg_CFLAGS)
        list(JOIN arg_CFLAGS " " cflags)
        set(kelmo_pc_cflags " ${cflags}")
    endif()
    set(pc_file ${PROJECT_BINARY_DIR}/pkgconfig/kelmo-${module}.pc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/kelmo.pc.in ${pc_file} @ONLY)
    if(arg_LIBRARY)
        file(READ ${pc_file} text)
        string(REPLACE "-lkelmo-${module}" "-l${arg_LIBRARY}" text "${text}")
        file(WRITE ${pc_file} "${text}")
    endif()
    install(FILES ${pc_file} DESTINATION ${kelmo_pc_dir})
endfunction()

# The stand-in is a shared library in every build; programs find it (and
# shared modules) through the run path.
if(KELMO_STANDIN)
    kelmo_write_pc(win32-standin LIBRARY kelmo-platform
        LIBS "-Wl,-rpath,\${libdir}"
        CFLAGS "-I\${includedir}/kelmo-win32-standin")
    set(kelmo_system_pc_requires kelmo-win32-standin)
    set(kelmo_system_libs "")
    set(kelmo_graphics_libs -lstb)
elseif(WIN32)
    set(kelmo_system_pc_requires "")
    set(kelmo_system_libs -lwinmm)
    set(kelmo_graphics_libs "")
else()
    set(kelmo_system_pc_requires "")
    set(kelmo_system_libs -pthread)
    set(kelmo_graphics_libs -lstb)
endif()
# MinGW's runtime linked statically into programs that use the static
# modules, as the CMake package does.
set(kelmo_system_link "")
if(MINGW AND kelmo_pc_static)
    set(kelmo_system_link -static)
endif()
# Programs using the static modules must not import their names from DLLs.
set(kelmo_system_cflags "")
if(kelmo_pc_static)
    set(kelmo_system_cflags -DKELMO_STATIC)
endif()
if(WIN32)
    set(kelmo_window_libs -luser32 -lgdi32 -lopengl32 -lwinmm -ladvapi32)
elseif(KELMO_WINDOW_BACKEND STREQUAL "x11")
    string(TOUPPER "${KELMO_X11_CONTEXT}" kelmo_context_library)
    set(kelmo_window_libs -lX11 -lXrandr -lOpenGL -l${kelmo_context_library} ${CMAKE_DL_LIBS})
    list(TRANSFORM kelmo_window_libs REPLACE "^dl$" "-ldl")
else()
    set(kelmo_window_libs "")
endif()
kelmo_write_pc(system REQUIRES ${kelmo_system_pc_requires} SYSTEM_LIBS ${kelmo_system_libs}
    LIBS ${kelmo_system_link} CFLAGS ${kelmo_system_cflags})
kelmo_write_pc(window REQUIRES kelmo-system SYSTEM_LIBS ${kelmo_window_libs})
kelmo_write_pc(graphics REQUIRES kelmo-window SYSTEM_LIBS ${kelmo_graphics_libs})
if(TARGET kelmo-audio)
    # The output device's system library: ALSA's (asound) or COM's (ole32).
    list(TRANSFORM KELMO_AUDIO_DEVICE_LIBRARIES PREPEND -l OUTPUT_VARIABLE kelmo_audio_libs)
    kelmo_write_pc(audio REQUIRES kelmo-system SYSTEM_LIBS ${kelmo_audio_libs})
endif()
