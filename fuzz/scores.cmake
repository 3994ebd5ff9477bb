# The score file "HS.raw" read from disk.
tx_add_fuzz_target(NAME fuzz_scores_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/scores_file.cpp
                   LIBS tx_scores CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/scores_file)
