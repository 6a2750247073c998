# Compiled-in resources of a module (icon groups and strings), generated from a resource manifest.
#
#   derode_add_resources(TARGET <target> MANIFEST <file> SYMBOL <table name> [COUNT_SYMBOL <name>])
#
# Adds to <target> a generated source that defines
#   extern const PLATFORM_RESOURCE <table name>[];  extern const int <count name>;
# The count name defaults to the table name with its trailing "Resources" turned into "ResourceCount"
# (g_DerOdeResources -> g_DerOdeResourceCount), or with "Count" appended. The generator runs again
# when the manifest, any pixel map it names (through the generator's dependency file) or the
# generator itself changes. A contact sheet of the icons for review is written next to the source.
function(derode_add_resources)
    cmake_parse_arguments(R "" "TARGET;MANIFEST;SYMBOL;COUNT_SYMBOL" "" ${ARGN})
    if(NOT R_TARGET OR NOT R_MANIFEST OR NOT R_SYMBOL)
        message(FATAL_ERROR "derode_add_resources needs TARGET, MANIFEST and SYMBOL")
    endif()
    if(NOT R_COUNT_SYMBOL)
        if(R_SYMBOL MATCHES "Resources$")
            string(REGEX REPLACE "Resources$" "ResourceCount" R_COUNT_SYMBOL "${R_SYMBOL}")
        else()
            set(R_COUNT_SYMBOL "${R_SYMBOL}Count")
        endif()
    endif()
    get_filename_component(manifest "${R_MANIFEST}" ABSOLUTE)
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/resources")
    set(source "${out_dir}/${R_SYMBOL}.cpp")
    file(MAKE_DIRECTORY "${out_dir}")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND icongen --manifest "${manifest}" --output "${source}" --table ${R_SYMBOL}
                --count ${R_COUNT_SYMBOL} --depfile "${out_dir}/${R_SYMBOL}.d"
                --preview "${out_dir}/${R_SYMBOL}-preview.png"
        DEPENDS icongen "${manifest}"
        DEPFILE "${out_dir}/${R_SYMBOL}.d"
        COMMENT "Generating the resources ${R_SYMBOL} of ${R_TARGET}"
        VERBATIM)
    target_sources(${R_TARGET} PRIVATE "${source}")
endfunction()
