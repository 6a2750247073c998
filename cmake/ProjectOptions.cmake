# Warnings as errors for the project's own targets, and the sanitizer build.

function(derode_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-missing-field-initializers)
    # GCC 12 reports -Wrestrict inside libstdc++'s std::string at -O2 and above where no overlap can
    # happen (a known false positive of that compiler version), so it stays a warning there.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
endfunction()

if(DERODE_SANITIZE)
    set(DERODE_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    add_compile_options(${DERODE_SANITIZER_FLAGS})
    add_link_options(${DERODE_SANITIZER_FLAGS})
endif()

# The fuzz build (clang only): every target gets libFuzzer's coverage instrumentation with the two
# sanitizers; the fuzz targets under fuzz/ link libFuzzer's driver (DERODE_FUZZ_LINK_FLAGS).
option(DERODE_FUZZ "Build the fuzz targets with libFuzzer, AddressSanitizer and UBSan (clang)" OFF)
if(DERODE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "DERODE_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
    endif()
    set(DERODE_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
        -fno-omit-frame-pointer)
    set(DERODE_FUZZ_LINK_FLAGS -fsanitize=fuzzer)
    add_compile_options(${DERODE_FUZZ_FLAGS})
    add_link_options(${DERODE_FUZZ_FLAGS})
endif()
