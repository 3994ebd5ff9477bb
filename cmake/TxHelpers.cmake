# tx_add_subdirs(a b c): add the listed subfolders that have a CMakeLists.txt.
function(tx_add_subdirs)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endfunction()

# tx_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [DISPLAY])
# One GoogleTest binary; its cases are listed to CTest when the tests run.
# DISPLAY: the tests open windows on the shared virtual display. They run one at a time, since
# a new window takes the input focus from the others, which then wait as a game in the
# background does.
function(tx_add_test)
  cmake_parse_arguments(T "DISPLAY" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(properties)
  if(T_LABELS)
    list(APPEND properties LABELS "${T_LABELS}")
  endif()
  if(T_DISPLAY)
    list(APPEND properties RESOURCE_LOCK display)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties})
endfunction()

# tx_add_fuzz_target(NAME name SOURCES ... LIBS ... [CORPUS dir])
# A fuzz target defines LLVMFuzzerTestOneInput. With TX_LIBFUZZER it becomes a libFuzzer binary;
# otherwise it is linked with fuzz/replay_main.cpp and a test replays its seed corpus (plus
# every file of the corpus folder), so the targets always build and run in CI.
function(tx_add_fuzz_target)
  cmake_parse_arguments(F "" "NAME;CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${F_NAME} ${F_SOURCES})
  target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
  if(TX_LIBFUZZER)
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    if(F_CORPUS)
      add_test(NAME ${F_NAME}.replay COMMAND ${F_NAME} ${F_CORPUS})
    else()
      add_test(NAME ${F_NAME}.replay COMMAND ${F_NAME})
    endif()
    set_tests_properties(${F_NAME}.replay PROPERTIES LABELS fuzz)
  endif()
endfunction()
