# The package files of the installed tree, written after every target is defined: the CMake package
# (find_package(DerOde), targets DerOde::<library>), the pkg-config file (pkg-config DerOde) and the
# Debian package that `cpack` makes from the installed tree (cpack -G DEB in a build directory).
include(CMakePackageConfigHelpers)

set(derode_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/DerOde)
install(EXPORT DerOdeTargets NAMESPACE DerOde:: DESTINATION ${derode_cmake_dir})
configure_package_config_file(cmake/DerOdeConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfig.cmake
    INSTALL_DESTINATION ${derode_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfigVersion.cmake
    DESTINATION ${derode_cmake_dir})

# pkg-config: every installed library, the ones that build on others first. The prefix is found from
# the file's own place, so the installed tree may be moved.
get_property(derode_libraries GLOBAL PROPERTY DERODE_INSTALLED_LIBRARIES)
list(REVERSE derode_libraries)
set(DERODE_PC_LIBS "")
set(derode_library_dirs "")
foreach(library ${derode_libraries})
    string(APPEND DERODE_PC_LIBS " -l${library}")
    get_target_property(dir ${library} BINARY_DIR)
    list(APPEND derode_library_dirs ${dir})
endforeach()
set(derode_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH DERODE_PC_TO_PREFIX ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" DERODE_PC_TO_PREFIX "${DERODE_PC_TO_PREFIX}")
configure_file(cmake/DerOde.pc.in ${CMAKE_CURRENT_BINARY_DIR}/DerOde.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/DerOde.pc DESTINATION ${derode_pkgconfig_dir})

# The Debian package: everything installed, under /usr, with the libraries it needs from Debian as
# found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME derode)
set(CPACK_PACKAGE_VENDOR "DerOde developers")
set(CPACK_PACKAGE_CONTACT "DerOde developers <derode@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}: library, layer and tools")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's own libraries, for dpkg-shlibdeps, which finds its programs' other needs in Debian's.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${derode_library_dirs})
include(CPack)
