# Load on the reference score server over loopback, with the game's own request bytes.
add_executable(bench_online_load ${CMAKE_CURRENT_SOURCE_DIR}/online_load.cpp)
target_link_libraries(bench_online_load PRIVATE tx_scored tx_online)
