# The game record's text form: a save read at start-up, a record sent to the score server.
tx_add_fuzz_target(NAME fuzz_game_record SOURCES ${CMAKE_CURRENT_LIST_DIR}/game_record_fuzz.cpp
                   LIBS tx_rules CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/game_record)
