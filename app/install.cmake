# Where the program, its menu entry and its icon go on `cmake --install`.
# Included from app/CMakeLists.txt, after the caesar target.
include(GNUInstallDirs)

install(TARGETS caesar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/caesar.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Icon themes read PNG everywhere; caesar.png is caesar.xpm converted
# (`convert caesar.xpm -strip caesar.png`), and a test keeps the two alike.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/caesar.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
