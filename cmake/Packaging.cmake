# Installing the game as a desktop game: `cmake --install build --prefix DIR` and the Debian package made by
# scripts/package lay it out the same way. The program finds its assets at ../share/games/pourline from
# games/, so the layout is relative and any prefix works.
include(cmake/GitVersion.cmake)
set(pack "${CMAKE_SOURCE_DIR}/packaging")

install(TARGETS pourline RUNTIME DESTINATION games)
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION share/games/pourline)
install(FILES "${pack}/pourline.desktop" DESTINATION share/applications)
install(FILES "${pack}/pourline.svg" DESTINATION share/icons/hicolor/scalable/apps)
install(FILES "${pack}/copyright" DESTINATION share/doc/pourline)

# Debian ships manual pages compressed; -n keeps the archive the same from build to build.
set(manual "${CMAKE_BINARY_DIR}/packaging/pourline.6.gz")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging")
add_custom_command(OUTPUT "${manual}" COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" "${pack}/pourline.6" "${manual}"
                   DEPENDS "${pack}/pourline.6" VERBATIM)
set(packaging_files "${manual}")
install(FILES "${manual}" DESTINATION share/man/man6)

# Menus pick the PNG nearest their size; the SVG covers the rest.
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size 48 64 128 256)
    set(png "${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/pourline.png")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}")
    add_custom_command(OUTPUT "${png}"
                       COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${pack}/pourline.svg" DEPENDS "${pack}/pourline.svg" VERBATIM)
    list(APPEND packaging_files "${png}")
    install(FILES "${png}" DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
else()
  message(WARNING "rsvg-convert not found (package librsvg2-bin): only the SVG icon is installed")
endif()
add_custom_target(pourline_packaging ALL DEPENDS ${packaging_files})

pourline_git_version("${CMAKE_SOURCE_DIR}" "${PROJECT_VERSION}" package_version)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pourline)
set(CPACK_PACKAGE_VERSION "${package_version}")
set(CPACK_PACKAGE_CONTACT "Pourline developers <pourline@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "liquid puzzle game: draw lines and pour the liquid into the flies")
# CPack puts the summary first and indents these lines as the control file wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Draw lines with the mouse; when you let go, a line turns solid, and the liquid
poured from the taps runs along it into the hovering flies. Burst every fly to
finish the level. Progress is kept in the player's own data folder.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries come from dpkg-shlibdeps reading the program; only what it cannot see is named here: the
# interface's font, read from the system's font folder, and the GL ES and EGL libraries, which SDL and
# epoxy open by name at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-quicksand | fonts-dejavu-core, libegl1, libgles2")
include(CPack)
