# Sound files made with sox at build time, for the sound tests and the sound
# fuzzers' seeds. KELMO_SOX is empty when sox is not installed.
find_program(KELMO_SOX sox)

# kelmo_sox_files(<folder> <outputs variable> [REFERENCES] <entry>...): each
# entry `name|sox options|sox effects` becomes <folder>/<name>, made by
# `sox -R -n <options> <file> <effects>` (-R: the same bytes every build);
# with REFERENCES also <folder>/<stem>.s16, sox's own decoding of the file to
# 16-bit samples. The files made are appended to the variable.
function(kelmo_sox_files folder outputs_var)
    cmake_parse_arguments(arg "REFERENCES" "" "" ${ARGN})
    set(outputs ${${outputs_var}})
    foreach(entry ${arg_UNPARSED_ARGUMENTS})
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 options)
        list(GET parts 2 effects)
        separate_arguments(options UNIX_COMMAND "${options}")
        separate_arguments(effects UNIX_COMMAND "${effects}")
        set(file ${folder}/${name})
        set(commands COMMAND ${KELMO_SOX} -R -n ${options} ${file} ${effects})
        set(made ${file})
        if(arg_REFERENCES)
            get_filename_component(stem ${name} NAME_WE)
            set(reference ${folder}/${stem}.s16)
            list(APPEND commands
                COMMAND ${KELMO_SOX} -R ${file} -t raw -e signed-integer -b 16 ${reference})
            list(APPEND made ${reference})
        endif()
        add_custom_command(OUTPUT ${made}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${folder} ${commands}
            COMMENT "Making ${name} with sox"
            VERBATIM)
        list(APPEND outputs ${made})
    endforeach()
    set(${outputs_var} ${outputs} PARENT_SCOPE)
endfunction()
