# Warnings for the project's own targets; CI turns them into errors.
option(KELMO_WERROR "Treat warnings as errors" ${PROJECT_IS_TOP_LEVEL})

function(kelmo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KELMO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
