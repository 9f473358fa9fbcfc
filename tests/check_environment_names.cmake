# cmake -DPROGRAM=FILE -DEXPECT=none|some -P check_environment_names.cmake
# Looks for names of our own environment variables (the prefixes the project
# uses for hooks, fixtures and benchmarks) among the strings of a program.
file(STRINGS "${PROGRAM}" names REGEX "(SETTINGS|BENCH|NORVELDRV|MONKEY|CARDDRIVER|RENAME)_[A-Z_]+")
if(EXPECT STREQUAL "none" AND names)
  message(FATAL_ERROR "${PROGRAM} carries names of our variables: ${names}")
elseif(EXPECT STREQUAL "some" AND NOT names)
  message(FATAL_ERROR "${PROGRAM} carries no name of our variables, though it reads one")
endif()
