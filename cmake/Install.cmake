# What `cmake --install` puts under the prefix. Every installed program and library finds the
# libraries beside it through a run path relative to its own place ($ORIGIN), so an installed tree
# works wherever it lies, with no environment variables. Each installed target is one line beside its
# definition:
#
#   derode_install_library(<target> [HEADERS <header files and directories>...])
#       a library a host links, with its public headers: versioned, with a soname, in the package
#       (DerOde::<target> after find_package(DerOde); cmake/Package.cmake writes the package files)
#   derode_install_tool(<target>)
#       a program, in the bin directory
#
# Relative header paths are taken from the calling directory; a directory is installed with its name
# (include/platform -> <prefix>/include/platform), a file directly into the include directory.

file(RELATIVE_PATH derode_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

function(derode_install_library target)
    cmake_parse_arguments(I "" "" "HEADERS" ${ARGN})
    set_target_properties(${target} PROPERTIES
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR}
        INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target} EXPORT DerOdeTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    foreach(header ${I_HEADERS})
        get_filename_component(path ${header} ABSOLUTE)
        if(IS_DIRECTORY ${path})
            install(DIRECTORY ${path} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
        else()
            install(FILES ${path} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
        endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY DERODE_INSTALLED_LIBRARIES ${target})
endfunction()

function(derode_install_tool target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${derode_bin_to_lib}")
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
