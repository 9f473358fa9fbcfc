# End-to-end tests: the real program under a private Xvfb with openbox,
# driven with xdotool. Each tests/e2e/<name>.sh is one CTest case
# "e2e_<name>", called with the program, the photograph it shows and a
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

file(GLOB E2E_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*.sh)
list(FILTER E2E_SCRIPTS EXCLUDE REGEX ".*/lib\\.sh$")
foreach(script ${E2E_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e_${name}
    COMMAND dbus-run-session -- bash ${script} $<TARGET_FILE:Settings>
            ${PROJECT_SOURCE_DIR}/app/card.jpg
            ${CMAKE_CURRENT_BINARY_DIR}/fixtures/marker)
  set_tests_properties(e2e_${name} PROPERTIES TIMEOUT 180 LABELS e2e)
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
  ${PROJECT_SOURCE_DIR}/packaging/icons.qrc ${DAMAGED_DIR}/qrc_photo.cpp)
target_link_libraries(Settings_damaged_photo PRIVATE appcore)
if(TEST e2e_messagebox)
  set_property(TEST e2e_messagebox APPEND PROPERTY
    ENVIRONMENT "SETTINGS_DAMAGED_PHOTO=$<TARGET_FILE:Settings_damaged_photo>")
endif()
