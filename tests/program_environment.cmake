# The installed program reads no environment variable of ours: measurement
# and test hooks live in bench-only and test-only executables. The check
# reads the names out of the program file. (bench/startup.cmake runs the
# same check on the benchmarks' copy of the program, which must fail it.)
# Checks of the program as shipped, not of the sanitizer build.
if(NOT SETTINGS_SANITIZE)
  add_test(NAME program_reads_no_variable_of_ours
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:Settings> -DEXPECT=none
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_environment_names.cmake)
  settings_case(program_reads_no_variable_of_ours KIND static SECONDS 1 NEEDS Settings)
endif()
