# libFuzzer targets, built only when the compiler is clang (the gcc build
# does not see them): fuzz_rtf for the RTF reader, fuzz_jpeg for the
# photograph decoder, fuzz_settings for the settings file reader.
# tools/fuzz.sh builds them in build-fuzz/ and runs each
# for a bounded time over its seed corpus:
#
#   bash tools/fuzz.sh 600      # ten minutes each
#
# By hand, from the source folder:
#
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSETTINGS_BUILD_BENCH=OFF
#   cmake --build build-fuzz --target fuzz_rtf fuzz_jpeg fuzz_settings
#   build-fuzz/tests/fuzz_rtf -max_total_time=60 -dict=tests/fuzz/rtf.dict tests/fuzz/corpus_rtf
#   build-fuzz/tests/fuzz_jpeg -max_total_time=60 tests/fuzz/corpus_jpeg
#   build-fuzz/tests/fuzz_settings -max_total_time=60 -dict=tests/fuzz/settings.dict \
#       -max_len=66000 tests/fuzz/corpus_settings
#
# The code under test is compiled into each target so that it carries the
# fuzzer's coverage and the address and undefined-behaviour checks; Debian's
# libjpeg is not instrumented, so for the decoder the fuzzer steers by our
# wrapper's branches only and finds libjpeg's paths by mutation.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  function(settings_fuzzer name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
    # Optimised whatever the build's type: a fuzzer's worth is the inputs
    # it tries in its time.
    target_compile_options(${name} PRIVATE -O2
      -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  endfunction()

  settings_fuzzer(fuzz_rtf
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_rtf.cpp
    ${PROJECT_SOURCE_DIR}/toolkit/RtfReader.cpp)
  target_link_libraries(fuzz_rtf PRIVATE Qt6::Gui)

  settings_fuzzer(fuzz_jpeg
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_jpeg.cpp
    ${PROJECT_SOURCE_DIR}/toolkit/JpegDecoder.cpp)
  target_link_libraries(fuzz_jpeg PRIVATE Qt6::Gui JPEG::JPEG)

  settings_fuzzer(fuzz_settings
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_settings.cpp
    ${PROJECT_SOURCE_DIR}/app/TSettingsFile.cpp
    ${PROJECT_SOURCE_DIR}/toolkit/NameEncoding.cpp)
  target_include_directories(fuzz_settings PRIVATE ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(fuzz_settings PRIVATE Qt6::Core)

  # Each fuzzer runs once over its seed corpus as a case: every seed, the
  # regression inputs of earlier findings among them, under the sanitizers.
  foreach(fuzzer rtf jpeg settings)
    set(dict)
    if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/fuzz/${fuzzer}.dict)
      set(dict -dict=${CMAKE_CURRENT_LIST_DIR}/fuzz/${fuzzer}.dict)
    endif()
    add_test(NAME fuzz_seed_${fuzzer}
      COMMAND fuzz_${fuzzer} -runs=0 ${dict} ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus_${fuzzer})
    settings_case(fuzz_seed_${fuzzer} KIND fuzz-seed SECONDS 5 NEEDS fuzz_${fuzzer})
  endforeach()
endif()
