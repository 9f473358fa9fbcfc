# End-to-end tests: the real program under a private Xvfb with openbox,
# driven with xdotool. Each tests/e2e/<name>.sh is one CTest case
# "e2e_<name>", called with the program and the photograph it shows.
file(GLOB E2E_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/e2e/*.sh)
list(FILTER E2E_SCRIPTS EXCLUDE REGEX ".*/lib\\.sh$")
foreach(script ${E2E_SCRIPTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME e2e_${name}
    COMMAND dbus-run-session -- bash ${script} $<TARGET_FILE:Settings>
            ${PROJECT_SOURCE_DIR}/app/card.jpg)
  set_tests_properties(e2e_${name} PROPERTIES TIMEOUT 180 LABELS e2e)
endforeach()
