# The game record: text form sizes of whole bot games, save write and resume times.
add_executable(bench_game_record ${CMAKE_CURRENT_LIST_DIR}/game_record.cpp
                                 ${PROJECT_SOURCE_DIR}/tests/puzzle/record_bot.cpp)
target_link_libraries(bench_game_record PRIVATE tx_game tx_test_support)
