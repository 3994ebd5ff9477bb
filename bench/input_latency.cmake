add_executable(bench_input_latency ${CMAKE_CURRENT_LIST_DIR}/input_latency.cpp)
target_link_libraries(bench_input_latency PRIVATE tx_game ${CMAKE_DL_LIBS} Threads::Threads)
# The game's data folder sits beside the game binary, not beside the benchmark.
target_compile_definitions(bench_input_latency PRIVATE TX_GAME_FOLDER="${TX_OUTPUT_DIR}")
