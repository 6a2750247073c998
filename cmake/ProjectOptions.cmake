# Warnings as errors for the project's own targets, and the sanitizer build.

function(derode_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
endfunction()

if(DERODE_SANITIZE)
    set(DERODE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options(${DERODE_SANITIZER_FLAGS})
    add_link_options(${DERODE_SANITIZER_FLAGS})
endif()
