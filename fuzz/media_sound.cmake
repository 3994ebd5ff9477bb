# The sound decoders over arbitrary bytes: Ogg Vorbis from memory and RIFF WAVE.
tx_add_fuzz_target(NAME fuzz_media_ogg
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_ogg_fuzz.cpp
  LIBS tx_sound_decoders
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/media_ogg)
tx_add_fuzz_target(NAME fuzz_media_wave
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_wave_fuzz.cpp
  LIBS tx_sound_decoders
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/media_wave)
