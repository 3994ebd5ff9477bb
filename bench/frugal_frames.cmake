add_executable(bench_frugal_frames ${CMAKE_CURRENT_LIST_DIR}/frugal_frames.cpp)
target_link_libraries(bench_frugal_frames PRIVATE tx_game)
# The game's data folder sits beside the game binary, not beside the benchmark.
target_compile_definitions(bench_frugal_frames PRIVATE TX_GAME_FOLDER="${TX_OUTPUT_DIR}")
