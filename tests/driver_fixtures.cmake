# Stand-ins for the card driver library, each named exactly NORVELDRV.dll in a
# folder of its own, so that a test case finds one of them (or none) through
# LD_LIBRARY_PATH as the binding's bare-name load would on a real system.
foreach(variant full partial)
  add_library(norveldrv_${variant} SHARED
    ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/norveldrv/NorvelDrv.c)
  set_target_properties(norveldrv_${variant} PROPERTIES
    PREFIX "" OUTPUT_NAME "NORVELDRV" SUFFIX ".dll" NO_SONAME ON
    C_VISIBILITY_PRESET hidden
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fixtures/${variant})
endforeach()
target_compile_definitions(norveldrv_partial PRIVATE NORVELDRV_OMIT_RELOUTPORTDWORD)

set(NORVELDRV_FULL_DIR ${CMAKE_CURRENT_BINARY_DIR}/fixtures/full)
set(NORVELDRV_PARTIAL_DIR ${CMAKE_CURRENT_BINARY_DIR}/fixtures/partial)

# tst_carddriver runs three times: without a library on the search path (its
# plain case), with the full one and with the one lacking an export.
foreach(variant full partial)
  settings_program_case(tst_carddriver_${variant} PROGRAM tst_carddriver
    ENVIRONMENT CARDDRIVER_FIXTURE=${variant}
                LD_LIBRARY_PATH=${CMAKE_CURRENT_BINARY_DIR}/fixtures/${variant}
    NEEDS norveldrv_${variant})
endforeach()

# The installed-cards list reads its count from the full stand-in.
set(tst_supportwindows_ENVIRONMENT LD_LIBRARY_PATH=${NORVELDRV_FULL_DIR})
set(tst_supportwindows_NEEDS norveldrv_full)
