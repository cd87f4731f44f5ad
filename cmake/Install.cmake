include(CMakePackageConfigHelpers)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/Kalvern)
install(TARGETS Kalvern EXPORT Kalvern FILE_SET HEADERS)
# Everything that the library stands on is private to it, so the exported target is all that a package needs.
install(EXPORT Kalvern NAMESPACE Kalvern:: FILE KalvernConfig.cmake DESTINATION ${package_folder})
write_basic_package_version_file(KalvernConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KalvernConfigVersion.cmake DESTINATION ${package_folder})

# The prefix may be given only at installation, so the file is finished then: users get the install's own paths to
# compile with and to run from, as the README tells them.
block()
set(prefix @prefix@)
foreach(folder LIBDIR INCLUDEDIR)
  string(TOLOWER ${folder} name)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${folder}}")
    set(${name} "${CMAKE_INSTALL_${folder}}")
  else()
    set(${name} "\${prefix}/${CMAKE_INSTALL_${folder}}")
  endif()
endforeach()
configure_file(cmake/kalvern.pc.in kalvern.pc.in @ONLY)
endblock()
install(CODE "
  cmake_path(SET prefix NORMALIZE \"\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${PROJECT_BINARY_DIR}/kalvern.pc.in\" \"${PROJECT_BINARY_DIR}/kalvern.pc\" @ONLY)")
install(FILES ${PROJECT_BINARY_DIR}/kalvern.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
