# The rules played by a bot: clicks and complete games per second.
add_executable(bench_puzzle ${CMAKE_CURRENT_LIST_DIR}/puzzle_bot.cpp)
target_link_libraries(bench_puzzle PRIVATE tx_rules)
