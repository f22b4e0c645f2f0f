# Where the program, its menu entry and its icons go on `cmake --install`.
# Included from app/CMakeLists.txt, after the caesar target.
include(GNUInstallDirs)

# Installed programs carry no debug info, whatever the build type: this turns
# on what `cmake --install --strip` does for the rules below.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS caesar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/caesar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The icon at every size the hicolor theme lists for applications, rendered
# at build time from caesar.svg, which redraws caesar.xpm's design on its
# 32-unit grid (a test keeps the 32 px rendering equal to the XPM).
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(CAESAR_ICON_SIZES 16 24 32 48 64 128 256)
set(icon_files)
foreach(size IN LISTS CAESAR_ICON_SIZES)
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/caesar.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
            ${CMAKE_CURRENT_LIST_DIR}/caesar.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/caesar.svg
    COMMENT "Rendering the ${size} px icon")
  list(APPEND icon_files ${png})
  install(FILES ${png}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(caesar_icons ALL DEPENDS ${icon_files})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/caesar.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
