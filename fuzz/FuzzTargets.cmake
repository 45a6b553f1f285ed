# The fuzz targets, one program each. Two ways to build them:
#   vosta_fuzz_targets(FUZZER)  clang with libFuzzer and the sanitizers
#                               (fuzz/CMakeLists.txt, configured by scripts/fuzz);
#   vosta_fuzz_targets(REPLAY)  the project's own build: each target with a
#                               main that runs it once over every file of its
#                               seed corpus and of its regression inputs, as a test.
# Both link the product's layers, which the caller has defined.
set(VOSTA_FUZZ_TARGETS receive_fuzz split_fuzz telnet_fuzz intercept_fuzz settings_fuzz hostline_fuzz)

function(vosta_fuzz_targets mode)
  set(fuzz_dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_library(vosta_fuzz_support STATIC ${fuzz_dir}/support/FuzzWorld.cpp ${fuzz_dir}/support/BurstInput.cpp)
  target_include_directories(vosta_fuzz_support PUBLIC ${fuzz_dir})
  target_link_libraries(vosta_fuzz_support PUBLIC vosta_headless)
  foreach(target ${VOSTA_FUZZ_TARGETS})
    if(mode STREQUAL "FUZZER")
      add_executable(${target} ${fuzz_dir}/${target}.cpp)
      target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    else()
      add_executable(${target} ${fuzz_dir}/${target}.cpp ${fuzz_dir}/support/ReplayMain.cpp)
      add_test(NAME FuzzReplay.${target}
               COMMAND ${target} ${fuzz_dir}/corpus/${target} ${fuzz_dir}/regressions/${target})
      set_tests_properties(FuzzReplay.${target} PROPERTIES TIMEOUT 300)
    endif()
    target_link_libraries(${target} PRIVATE vosta_fuzz_support)
  endforeach()
endfunction()
