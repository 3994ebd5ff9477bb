# bench_loading: the time of each frame of the real loading screen, with the step it performs,
# over several starts of the game (run under Xvfb, with SDL_AUDIODRIVER=dummy without a sound
# card). Needs the game data the build generates.
add_executable(bench_loading ${CMAKE_CURRENT_LIST_DIR}/loading_frames.cpp)
target_link_libraries(bench_loading PRIVATE tx_game)
target_compile_definitions(bench_loading PRIVATE TX_BENCH_DATA_DIR="${TX_DATA_DIR}")
if(TARGET tx_game_data)
  add_dependencies(bench_loading tx_game_data)
endif()
