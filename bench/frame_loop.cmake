add_executable(bench_frame_loop ${CMAKE_CURRENT_LIST_DIR}/frame_loop.cpp)
target_link_libraries(bench_frame_loop PRIVATE tx_game)
