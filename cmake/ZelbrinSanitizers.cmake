# Sanitizer and fuzzer builds (see scripts/sanitizers.sh).
#
# ZELBRIN_SANITIZER: a -fsanitize= list such as "address,undefined" or "thread",
# applied to every target of the build, JUCE's module code included. Any finding
# stops the program.
# ZELBRIN_BUILD_FUZZER: adds the libFuzzer target tests/fuzz (clang only) and gives
# all code the fuzzer's coverage instrumentation.
set(ZELBRIN_SANITIZER "" CACHE STRING "Sanitizers for every target, e.g. address,undefined or thread")
option(ZELBRIN_BUILD_FUZZER "Build the state-restore fuzz target (clang)" OFF)

if(ZELBRIN_SANITIZER)
    add_compile_options(-fsanitize=${ZELBRIN_SANITIZER} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ZELBRIN_SANITIZER})
endif()

if(ZELBRIN_BUILD_FUZZER)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZELBRIN_BUILD_FUZZER needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
