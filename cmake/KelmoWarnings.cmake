# Warnings for the project's own targets. They are errors only when asked
# (CI passes -DKELMO_WERROR=ON): a user's build never fails on a warning that
# a newer compiler finds.
option(KELMO_WERROR "Treat warnings as errors" OFF)

function(kelmo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KELMO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
