add_executable(bench_frame_loop ${CMAKE_CURRENT_LIST_DIR}/frame_loop.cpp)
target_link_libraries(bench_frame_loop PRIVATE tx_game)
# The game's data folder sits beside the game binary, not beside the benchmark.
target_compile_definitions(bench_frame_loop PRIVATE TX_GAME_FOLDER="${TX_OUTPUT_DIR}")
