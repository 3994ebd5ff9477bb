add_executable(bench_screens ${CMAKE_CURRENT_LIST_DIR}/screens.cpp)
target_link_libraries(bench_screens PRIVATE tx_game)
# The game's data folder sits beside the game binary, not beside the benchmark.
target_compile_definitions(bench_screens PRIVATE TX_GAME_FOLDER="${TX_OUTPUT_DIR}")
