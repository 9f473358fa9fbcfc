# The card-list benchmark binds its own copy of the stand-in driver library
# by full path, so it needs no test build and no search path.
add_library(norveldrv_bench SHARED
  ${PROJECT_SOURCE_DIR}/tests/fixtures/norveldrv/NorvelDrv.c)
set_target_properties(norveldrv_bench PROPERTIES
  PREFIX "" OUTPUT_NAME "NORVELDRV" SUFFIX ".dll" NO_SONAME ON
  C_VISIBILITY_PRESET hidden
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixture)
if(TARGET bench_cardlist)
  target_compile_definitions(bench_cardlist PRIVATE
    NORVELDRV_FIXTURE="$<TARGET_FILE:norveldrv_bench>")
  # Binds the driver through the tests' seam, which opens the fixture by
  # its full path, and lays the windows out for a screen of its own.
  target_sources(bench_cardlist PRIVATE ${PROJECT_SOURCE_DIR}/tests/DriverSeam.cpp
    ${PROJECT_SOURCE_DIR}/tests/ScreenSizeSeam.cpp)
  target_include_directories(bench_cardlist PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_dependencies(bench_cardlist norveldrv_bench)
endif()
