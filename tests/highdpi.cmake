# The high-density cases: tst_highdpi again at the scale factors 1.25, 1.5
# and 2 (its own case above runs at 1), on a large offscreen screen so that
# the whole window fits at every scale, plus a run on two screens of ratios
# 1 and 2 for the window that moves between them. The popup placement tests
# run at the same scale factors: placement is in logical pixels.
set(HIGHDPI_SCREENS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/screens)
foreach(scale 1.25 1.5 2)
  add_test(NAME tst_highdpi_${scale} COMMAND tst_highdpi)
  set_tests_properties(tst_highdpi_${scale} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${HIGHDPI_SCREENS}/large.json;QT_SCALE_FACTOR=${scale}")
  settings_case(tst_highdpi_${scale} KIND unit SECONDS 3 NEEDS tst_highdpi)
  add_test(NAME tst_tpopupform_${scale} COMMAND tst_tpopupform)
  set_tests_properties(tst_tpopupform_${scale} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${HIGHDPI_SCREENS}/large.json;QT_SCALE_FACTOR=${scale}")
  settings_case(tst_tpopupform_${scale} KIND unit SECONDS 3 NEEDS tst_tpopupform)
endforeach()
add_test(NAME tst_highdpi_two_screens COMMAND tst_highdpi)
set_tests_properties(tst_highdpi_two_screens PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${HIGHDPI_SCREENS}/mixed.json")
settings_case(tst_highdpi_two_screens KIND unit SECONDS 3 NEEDS tst_highdpi)

# The window keeper and the popups on two monitors: a program's windows
# belong to the screen that holds the main window.
foreach(name tst_windowkeeper tst_tpopupform)
  add_test(NAME ${name}_two_screens COMMAND ${name})
endforeach()
add_test(NAME tst_supportwindows_two_screens
  COMMAND tst_supportwindows instructionsScaleByTheMainWindowsScreen)
foreach(name tst_windowkeeper tst_tpopupform tst_supportwindows)
  set_tests_properties(${name}_two_screens PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${HIGHDPI_SCREENS}/mixed.json")
  settings_case(${name}_two_screens KIND unit SECONDS 3 NEEDS ${name})
endforeach()
