add_executable(bench_title_screen ${CMAKE_CURRENT_LIST_DIR}/title_screen.cpp)
target_link_libraries(bench_title_screen PRIVATE tx_game)
# The game's data folder sits beside the game binary, not beside the benchmark.
target_compile_definitions(bench_title_screen PRIVATE TX_GAME_FOLDER="${TX_OUTPUT_DIR}")
