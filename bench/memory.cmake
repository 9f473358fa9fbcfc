# The memory benchmark runs the same two programs as the start-up one.
if(TARGET bench_memory)
  target_compile_definitions(bench_memory PRIVATE
    SETTINGS_EXE="$<TARGET_FILE:settings_bench>"
    BARE_WINDOW_EXE="$<TARGET_FILE:bare_window>")
  add_dependencies(bench_memory settings_bench bare_window)
endif()
