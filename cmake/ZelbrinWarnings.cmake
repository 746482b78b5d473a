# Our own sources build with warnings as errors (on top of JUCE's recommended
# warning set, which the targets carry); JUCE's module sources, compiled into
# the same targets, keep their warnings as warnings.
#
# Usage: zelbrin_add_sources(<target> [EXACT_FLOAT] <sources>...)
# EXACT_FLOAT keeps the compiler from contracting multiply-adds into FMA or
# reassociating: the voice's arithmetic is specified operation by operation.
function(zelbrin_add_sources target)
    cmake_parse_arguments(ARG "EXACT_FLOAT" "" "" ${ARGN})
    set(options -Werror)
    if(ARG_EXACT_FLOAT)
        list(APPEND options -ffp-contract=off -fno-fast-math)
    endif()
    target_sources(${target} PRIVATE ${ARG_UNPARSED_ARGUMENTS})
    set_source_files_properties(${ARG_UNPARSED_ARGUMENTS}
        TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${options}")
endfunction()
