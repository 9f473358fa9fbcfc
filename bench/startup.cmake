# The start-up benchmark compares the program with a bare Qt window showing
# the same photograph through Qt's own JPEG loader; both quit after their
# first paint when SETTINGS_EXIT_AFTER_FIRST_PAINT is set.
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/bare_window.cpp
               ${PROJECT_SOURCE_DIR}/app/photo.qrc)
target_link_libraries(bare_window PRIVATE Qt6::Widgets)

if(TARGET bench_startup)
  target_compile_definitions(bench_startup PRIVATE
    SETTINGS_EXE="$<TARGET_FILE:Settings>"
    BARE_WINDOW_EXE="$<TARGET_FILE:bare_window>"
    SETTINGS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BENCH_SCREENS_DIR="${CMAKE_CURRENT_LIST_DIR}/screens")
  add_dependencies(bench_startup Settings bare_window)
endif()
