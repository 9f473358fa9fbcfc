# End-to-end tests: the real program under a private Xvfb with openbox.
#
# Each test function of tests/e2e/test_<file>.py is one CTest case
# "e2e_<file>_<function>" ("e2e_<file>" where the two names agree), run by
# Debian's Python (python3-xlib, python3-pyatspi, python3-pytest) inside a
# D-Bus session of its own, told the program, the photograph it shows and a
# folder holding a stand-in driver library that marks its own loading.

# The stand-in: every export, plus a constructor that writes to the file
# named by NORVELDRV_MARKER when the library is loaded.
add_library(norveldrv_marker SHARED
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/norveldrv/NorvelDrv.c
  ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/norveldrv/LoadMarker.c)
set_target_properties(norveldrv_marker PROPERTIES
  PREFIX "" OUTPUT_NAME "NORVELDRV" SUFFIX ".dll" NO_SONAME ON
  C_VISIBILITY_PRESET hidden
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures/marker)

set(E2E_ENVIRONMENT
  "SETTINGS_EXE=$<TARGET_FILE:Settings>"
  "SETTINGS_DAMAGED_PHOTO=$<TARGET_FILE:Settings_damaged_photo>"
  "SETTINGS_PHOTO=${PROJECT_SOURCE_DIR}/app/card.jpg"
  "SETTINGS_DRIVER_FIXTURE=${CMAKE_CURRENT_BINARY_DIR}/fixtures/marker"
  "SETTINGS_E2E_LAYOUT=${CMAKE_CURRENT_BINARY_DIR}/e2e/layout.json"
  "SETTINGS_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "SETTINGS_VERSION=${PROJECT_VERSION}")

# The main window's layout, written at build time from its own definition:
# the tests find circles, panels and buttons on the screen by these numbers.
add_executable(e2e_layout ${CMAKE_CURRENT_SOURCE_DIR}/e2e/layout/LayoutDump.cpp)
target_link_libraries(e2e_layout PRIVATE appcore)
set(E2E_LAYOUT ${CMAKE_CURRENT_BINARY_DIR}/e2e/layout.json)
add_custom_command(OUTPUT ${E2E_LAYOUT}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:e2e_layout> ${E2E_LAYOUT}
  DEPENDS e2e_layout
  COMMENT "Writing the main window's layout for the end-to-end tests"
  VERBATIM)
add_custom_target(e2e_layout_json ALL DEPENDS ${E2E_LAYOUT})

# What every end-to-end case needs built (filewriter.cmake adds the fault
# library that the export cases preload).
set(E2E_NEEDS Settings Settings_damaged_photo norveldrv_marker e2e_layout_json)
# The sanitizer build runs the files whose journeys exercise memory and file
# paths: reading and writing settings files, the command line, the sheet's
# export and a journey through every window (leaks). The rest drive the
# window manager, whose code paths are the same as in the unit tests.
set(E2E_UNDER_SANITIZERS leaks configfile filewrite commandline setupsheet startup)
# Usual seconds of the slower files' cases. A case takes 2 to 6 s, but its
# limit must leave room for one of its own waits (30 s at most) to fail
# first and say what did not come: 15 s gives one of 60.
set(E2E_SECONDS_scaling 20)

set(E2E_PYTHON /usr/bin/python3)
file(GLOB E2E_PY_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/test_*.py)
foreach(file ${E2E_PY_FILES})
  # A new test function in a file reconfigures, and so becomes a case.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  get_filename_component(stem ${file} NAME_WE)
  string(REGEX REPLACE "^test_" "" group ${stem})
  if(SETTINGS_SANITIZE AND NOT group IN_LIST E2E_UNDER_SANITIZERS)
    continue()
  endif()
  set(seconds ${E2E_SECONDS_${group}})
  if(NOT seconds)
    set(seconds 15)
  endif()
  file(STRINGS ${file} functions REGEX "^def test_[A-Za-z0-9_]+\\(")
  foreach(line ${functions})
    string(REGEX REPLACE "^def (test_[A-Za-z0-9_]+)\\(.*" "\\1" function "${line}")
    string(REGEX REPLACE "^test_" "" scenario ${function})
    if(scenario STREQUAL group)
      set(case e2e_${group})
    else()
      set(case e2e_${group}_${scenario})
    endif()
    add_test(NAME ${case}
      COMMAND dbus-run-session -- ${E2E_PYTHON} -B -m pytest -p no:cacheprovider -q
              -rxs --rootdir=${CMAKE_CURRENT_SOURCE_DIR}/e2e ${file}::${function}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${case} PROPERTIES ENVIRONMENT "${E2E_ENVIRONMENT}")
    settings_case(${case} KIND e2e SECONDS ${seconds} NEEDS ${E2E_NEEDS})
  endforeach()
endforeach()

# The program as built with a damaged photograph: its resource "photo"
# holds only the first 4 KiB of the card photograph. It takes the place of
# the real resource, which the linker then leaves unused in the library.
set(DAMAGED_DIR ${CMAKE_CURRENT_BINARY_DIR}/damaged)
file(WRITE ${DAMAGED_DIR}/photo.qrc
  "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n"
  "    <file>card.jpg</file>\n</qresource>\n</RCC>\n")
add_custom_command(OUTPUT ${DAMAGED_DIR}/qrc_photo.cpp
  COMMAND sh -c "head -c 4096 \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/app/card.jpg
          ${DAMAGED_DIR}/card.jpg
  COMMAND Qt6::rcc --name photo -o ${DAMAGED_DIR}/qrc_photo.cpp ${DAMAGED_DIR}/photo.qrc
  DEPENDS ${PROJECT_SOURCE_DIR}/app/card.jpg ${DAMAGED_DIR}/photo.qrc
  VERBATIM)
add_executable(Settings_damaged_photo ${PROJECT_SOURCE_DIR}/app/main.cpp
  ${DAMAGED_DIR}/qrc_photo.cpp)
target_link_libraries(Settings_damaged_photo PRIVATE appcore windowicon)
