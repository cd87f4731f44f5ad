include(CMakePackageConfigHelpers)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Kalvern)
install(TARGETS Kalvern EXPORT Kalvern FILE_SET HEADERS)
# Everything that the library stands on is private to it, so the exported target is all that a package needs.
install(EXPORT Kalvern NAMESPACE Kalvern:: FILE KalvernConfig.cmake DESTINATION ${package_folder})
write_basic_package_version_file(KalvernConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KalvernConfigVersion.cmake DESTINATION ${package_folder})

# Relative to the file itself, so that it holds for any prefix given at installation.
file(RELATIVE_PATH to_includes ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/kalvern.pc.in kalvern.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/kalvern.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
