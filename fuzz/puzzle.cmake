# The game record's reader and replay, which the score server runs on every record it is sent.
tx_add_fuzz_target(NAME fuzz_game_record
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/game_record_fuzz.cpp
  LIBS tx_scored
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_record)
