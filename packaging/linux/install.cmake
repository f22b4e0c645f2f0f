# What a Linux desktop's software centre and Debian expect beside the
# program: AppStream data with a screenshot of the real window, a manual
# page, the copyright and changelog. Included from packaging/package.cmake.
include(GNUInstallDirs)
set(here ${CMAKE_CURRENT_LIST_DIR})
set(out ${PROJECT_BINARY_DIR}/packaging)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CAESAR_PACKAGE_NAME})

# The changelog's newest entry is the release: its version must be the
# project's, and its date is the AppStream release date.
file(STRINGS ${here}/changelog newest_entry LIMIT_COUNT 1 ENCODING UTF-8)
file(STRINGS ${here}/changelog trailers REGEX "^ -- " ENCODING UTF-8)
list(GET trailers 0 newest_trailer)
if(NOT newest_entry MATCHES "^${CAESAR_PACKAGE_NAME} \\(([^)]+)\\) ")
  message(FATAL_ERROR "${here}/changelog, line 1: expected '${CAESAR_PACKAGE_NAME} (VERSION) ...', got '${newest_entry}'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${here}/changelog: the newest entry is version ${CMAKE_MATCH_1}, "
                      "but project(VERSION) is ${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION}")
endif()
if(NOT newest_trailer MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${here}/changelog: no RFC 5322 date in the newest entry's trailer '${newest_trailer}'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month LESS 0)
  message(FATAL_ERROR "${here}/changelog: '${CMAKE_MATCH_2}' in '${newest_trailer}' is no month")
endif()
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${month}" len)
if(len EQUAL 1)
  set(month 0${month})
endif()
string(LENGTH "${day}" len)
if(len EQUAL 1)
  set(day 0${day})
endif()
set(CAESAR_RELEASE_DATE ${year}-${month}-${day})

# The screenshot is taken from the built program at build time (Xvfb,
# openbox) and shipped; AppStream wants it by URL as well, where the
# published one lives.
set(screenshot_name main-window.png)
set(CAESAR_SCREENSHOT_URL ${CAESAR_HOMEPAGE}screenshots/${screenshot_name})
set(metainfo ${out}/${CAESAR_APPSTREAM_ID}.metainfo.xml)
configure_file(${here}/caesar.metainfo.xml.in ${metainfo} @ONLY)
set(VERSION ${PROJECT_VERSION})
configure_file(${here}/caesar.1 ${out}/caesar.1 @ONLY)

set(xsession_dir ${PROJECT_SOURCE_DIR}/tests/support)
set(xsession ${xsession_dir}/xsession.py)
add_custom_command(OUTPUT ${out}/${screenshot_name}
  COMMAND ${Python3_EXECUTABLE} ${xsession} run -- ${Python3_EXECUTABLE} ${here}/screenshot.py $<TARGET_FILE:caesar>
          ${out}/${screenshot_name}
  DEPENDS caesar ${here}/screenshot.py ${xsession} ${xsession_dir}/program.py ${xsession_dir}/x_display.py
  COMMENT "Taking the screenshot of the program's window")
# Debian wants both compressed, without a time stamp in the gzip header.
foreach(file changelog caesar.1)
  if(file STREQUAL changelog)
    set(src ${here}/changelog)
  else()
    set(src ${out}/${file})
  endif()
  add_custom_command(OUTPUT ${out}/${file}.gz
    COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" gzip ${src} ${out}/${file}.gz
    DEPENDS ${src}
    VERBATIM)
endforeach()
add_custom_target(caesar_package_data ALL
  DEPENDS ${out}/${screenshot_name} ${out}/changelog.gz ${out}/caesar.1.gz)

install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${out}/${screenshot_name}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/${CAESAR_PACKAGE_NAME}/screenshots)
install(FILES ${out}/caesar.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${here}/copyright ${out}/changelog.gz DESTINATION ${doc_dir})
