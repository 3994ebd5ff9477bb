# Load on the reference score server over loopback, with the game's own request bytes; the
# server's former thread-per-connection front is built beside it as the baseline.
pkg_check_modules(BENCH_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_executable(bench_online_load ${CMAKE_CURRENT_SOURCE_DIR}/online_load.cpp
                                 ${CMAKE_CURRENT_SOURCE_DIR}/httplib_front.cpp
                                 ${PROJECT_SOURCE_DIR}/tests/server/redis_fixture.cpp)
target_include_directories(bench_online_load PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_online_load PRIVATE tx_scored tx_online PkgConfig::BENCH_HTTPLIB)

# The checks of game records: verify time of the bot's longest records, and verified
# submissions per second beside the pages' latency.
add_executable(bench_verified_scores ${CMAKE_CURRENT_SOURCE_DIR}/verified_scores.cpp
                                     ${PROJECT_SOURCE_DIR}/tests/server/recorded_game.cpp)
target_include_directories(bench_verified_scores PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(bench_verified_scores PRIVATE tx_scored PkgConfig::BENCH_HTTPLIB)
