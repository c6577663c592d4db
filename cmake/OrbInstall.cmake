# Installed as a CMake package, so an application writes
#   find_package(Orbanum REQUIRED)  target_link_libraries(app PRIVATE Orbanum::Orvane)
include(CMakePackageConfigHelpers)
set(_real "")
foreach(t ${ORB_INSTALL_TARGETS})
  if(TARGET ${t})
    list(APPEND _real ${t})
  endif()
endforeach()
install(TARGETS ${_real} EXPORT OrbanumTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT OrbanumTargets NAMESPACE Orbanum:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Orbanum)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/OrbanumConfig.cmake.in
  ${CMAKE_BINARY_DIR}/OrbanumConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Orbanum)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/OrbanumConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/OrbanumConfig.cmake ${CMAKE_BINARY_DIR}/OrbanumConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Orbanum)
