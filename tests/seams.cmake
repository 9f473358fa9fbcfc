# Test programs that bring their own platform pieces in place of the
# product's: a link-time seam. Each replaced piece is a source file of its
# own in a static library (toolkit/SystemTimer.cpp, toolkit/ProgramScreen.cpp,
# toolkit/XServerQuery.cpp, driver/DriverSystem.cpp),
# so the linker takes the test's definitions and leaves the library's out.
foreach(test tst_tsetupsupporter tst_calibration)
  if(TARGET ${test})
    target_sources(${test} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/SystemTimerSeam.cpp)
  endif()
endforeach()
foreach(test tst_carddriver tst_supportwindows)
  if(TARGET ${test})
    target_sources(${test} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/DriverSeam.cpp)
  endif()
endforeach()
foreach(test tst_tsetupsupporter tst_supportwindows)
  if(TARGET ${test})
    target_sources(${test} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/ScreenSizeSeam.cpp)
  endif()
endforeach()
foreach(test tst_keeperevents)
  if(TARGET ${test})
    target_sources(${test} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/XServerSeam.cpp)
  endif()
endforeach()
# The seams include the platform pieces' own headers, which are free of Qt
# and use names that Qt's keywords (slots) would take over.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/SystemTimerSeam.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/DriverSeam.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ScreenSizeSeam.cpp
  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
