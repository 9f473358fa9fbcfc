# libFuzzer target for the RTF reader, built only when the compiler is clang
# (the gcc build does not see it). Build and run from the source folder:
#
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja
#   cmake --build build-fuzz --target fuzz_rtf
#   build-fuzz/tests/fuzz_rtf -max_total_time=60 tests/fuzz/corpus_rtf
#
# Adding -dict=tests/fuzz/rtf.dict helps it find control words sooner. The
# reader's source is compiled into the target so that it carries the fuzzer's
# coverage and the address and undefined-behaviour checks.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_executable(fuzz_rtf
    ${CMAKE_CURRENT_LIST_DIR}/fuzz/fuzz_rtf.cpp
    ${PROJECT_SOURCE_DIR}/toolkit/RtfReader.cpp)
  target_include_directories(fuzz_rtf PRIVATE ${PROJECT_SOURCE_DIR}/toolkit)
  target_compile_options(fuzz_rtf PRIVATE
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
  target_link_options(fuzz_rtf PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_rtf PRIVATE Qt6::Gui)
endif()
