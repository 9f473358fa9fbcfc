# The safe-writing seam (fixtures/renamefault): linked into the writer's
# test, and built as a library that the end-to-end export test preloads
# into the program.
add_library(renamefault SHARED ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/renamefault/RenameFault.c)
target_link_libraries(renamefault PRIVATE ${CMAKE_DL_LIBS})
set_target_properties(renamefault PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures/renamefault)
if(TARGET tst_filewriter)
  target_sources(tst_filewriter PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/renamefault/RenameFault.c)
  # C, beside the tests' C++ precompiled header.
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/fixtures/renamefault/RenameFault.c
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(tst_filewriter PRIVATE ${CMAKE_DL_LIBS})
endif()
# The end-to-end export cases (tests/e2e/test_filewrite.py), one a function.
get_property(tests_here DIRECTORY PROPERTY TESTS)
foreach(test ${tests_here})
  if(test MATCHES "^e2e_filewrite_")
    set_property(TEST ${test} APPEND PROPERTY
      ENVIRONMENT "RENAME_FAULT_LIBRARY=$<TARGET_FILE:renamefault>")
    set_property(GLOBAL APPEND PROPERTY SETTINGS_CASE_NEEDS_${test} renamefault)
  endif()
endforeach()
