# The settings file read at start-up.
tx_add_fuzz_target(NAME fuzz_settings_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
                   LIBS tx_game CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/settings_file)
