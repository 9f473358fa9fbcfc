# The start-up benchmark compares the program with a bare Qt window showing
# the same photograph through Qt's own JPEG loader; both quit once their
# window is complete on the screen.
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp
               ${PROJECT_SOURCE_DIR}/app/photo.qrc)
# The toolkit only for the program's font substitutes (--header).
target_link_libraries(bare_window PRIVATE toolkit)

# The program as the benchmarks run it: built from the program's own
# sources plus a bench-only part that ends it once its window is complete
# (FirstPaintExit.cpp). The installed program carries no such hook.
add_executable(settings_bench ${PROJECT_SOURCE_DIR}/app/main.cpp
               ${CMAKE_CURRENT_LIST_DIR}/FirstPaintExit.cpp)
target_link_libraries(settings_bench PRIVATE appcore windowicon)
# The check that the installed program reads no variable of ours must see
# the hook in this copy, or it could not fail.
if(SETTINGS_BUILD_TESTS)
  add_test(NAME program_environment_check_finds_the_bench_hook
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:settings_bench> -DEXPECT=some
            -P ${PROJECT_SOURCE_DIR}/tests/check_environment_names.cmake)
  settings_case(program_environment_check_finds_the_bench_hook KIND static SECONDS 1
    NEEDS settings_bench)
endif()

if(TARGET bench_startup)
  target_compile_definitions(bench_startup PRIVATE
    SETTINGS_EXE="$<TARGET_FILE:settings_bench>"
    BARE_WINDOW_EXE="$<TARGET_FILE:bare_window>"
    SETTINGS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BENCH_SCREENS_DIR="${CMAKE_CURRENT_LIST_DIR}/screens")
  add_dependencies(bench_startup settings_bench bare_window)
endif()
# Start-up and memory on a real X server, paired against the same-content
# yardstick.
if(TARGET bench_display)
  target_compile_definitions(bench_display PRIVATE
    SETTINGS_EXE="$<TARGET_FILE:settings_bench>"
    BARE_WINDOW_EXE="$<TARGET_FILE:bare_window>")
  add_dependencies(bench_display settings_bench bare_window)
endif()

# The yardstick of the hover benchmark (tools/bench-hover.py), and the
# main window's layout that tells the benchmark where the circles are.
add_executable(hover_window ${CMAKE_CURRENT_LIST_DIR}/hover_window.cpp)
target_link_libraries(hover_window PRIVATE Qt6::Widgets)
add_executable(bench_layout ${PROJECT_SOURCE_DIR}/tests/e2e/layout/LayoutDump.cpp)
target_link_libraries(bench_layout PRIVATE appcore)
