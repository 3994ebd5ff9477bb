# bench_sound: CPU share of the music worker and the mixer while music plays, and the time from
# playSample to the first mixed sample, on the SDL audio device (run with SDL_AUDIODRIVER=dummy
# where there is no sound card).
if(TARGET tx_sound_test_files)
  add_executable(bench_sound ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
  target_link_libraries(bench_sound PRIVATE tx_media tx_sound_test_files)
endif()
