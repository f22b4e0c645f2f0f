# Packages made by CPack from the install rules: the Debian package
# (`cpack -G DEB`, which tools/package.sh runs on a Release build).
# Included from the top-level CMakeLists.txt, before the subdirectories, so
# that their tests know the package's names.
set(CAESAR_MAINTAINER "The CÄSAR-Chiffrierung developers <caesar-chiffrierung@example.org>"
    CACHE STRING "Maintainer of the packages: name <e-mail>")
# Where the program and its AppStream screenshot are published; the package
# also ships the screenshot it was built with.
set(CAESAR_HOMEPAGE "https://caesar-chiffrierung.example.org/"
    CACHE STRING "Home page of the program, ending in /")
if(NOT CAESAR_HOMEPAGE MATCHES "^https://.*/$")
  message(FATAL_ERROR "CAESAR_HOMEPAGE must be an https URL ending in /, not '${CAESAR_HOMEPAGE}'")
endif()
set(CAESAR_PACKAGE_NAME caesar-chiffrierung)
# Reverse DNS of the home page's domain, as AppStream asks; it names the
# metainfo file and must not change once published.
set(CAESAR_APPSTREAM_ID org.example.caesar_chiffrierung)

include(${CMAKE_CURRENT_LIST_DIR}/linux/install.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CAESAR_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The CÄSAR-Chiffrierung developers")
set(CPACK_PACKAGE_CONTACT ${CAESAR_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${CAESAR_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "shows the Caesar cipher on one letter")
set(CPACK_PACKAGE_DESCRIPTION
"A small desktop program (window title CÄSAR-Chiffrierung) that shows the
Caesar cipher on one letter. Step a capital letter and a key letter with the
arrows, read how far the key shifts the alphabet, choose Encrypt or Decrypt,
press OK and read the result letter. It can be worked with the mouse or the
keyboard alone.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: the two faces the window asks for. Qt's xcb
# platform plugin, loaded at run time, comes with libqt6gui6 itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Qt's Wayland platform plugin: without it a Wayland desktop runs the
# program through XWayland, enlarged as a blurred picture on a scaled screen.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Building and checking the package belongs to a normal build; a sanitizer
# build's program is no release.
if(NOT CAESAR_SANITIZE AND CAESAR_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/package ${PROJECT_BINARY_DIR}/tests/package)
endif()
