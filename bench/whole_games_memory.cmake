# Ten whole games through the real frame loop with the test driver, private memory after each.
add_executable(bench_whole_games_memory ${CMAKE_CURRENT_LIST_DIR}/whole_games_memory.cpp)
target_link_libraries(bench_whole_games_memory PRIVATE tx_test_support)
