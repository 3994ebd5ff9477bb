# The score server's reading of X-Forwarded-For and of trusted proxy ranges.
tx_add_fuzz_target(NAME fuzz_server_forwarded
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/server_forwarded_fuzz.cpp
  LIBS tx_scored
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/server_forwarded)
