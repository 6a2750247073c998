# Install rules and the package configuration that lets a host say find_package(DerOde).
include(CMakePackageConfigHelpers)

set(derode_installed_targets)
foreach(t platform ri32 DerOde)
    if(TARGET ${t})
        list(APPEND derode_installed_targets ${t})
    endif()
endforeach()
install(TARGETS ${derode_installed_targets} EXPORT DerOdeTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY platform/include/platform DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET ri32)
    install(DIRECTORY ri32/include/ri32 DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
if(TARGET DerOde)
    install(FILES DerOde/DerOde.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
install(EXPORT DerOdeTargets NAMESPACE DerOde:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/DerOde)

configure_package_config_file(cmake/DerOdeConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/DerOde)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/DerOdeConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/DerOde)
