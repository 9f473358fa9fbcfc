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
  target_link_libraries(tst_filewriter PRIVATE ${CMAKE_DL_LIBS})
endif()
if(TEST e2e_filewrite)
  set_property(TEST e2e_filewrite APPEND PROPERTY
    ENVIRONMENT "RENAME_FAULT_LIBRARY=$<TARGET_FILE:renamefault>")
endif()
