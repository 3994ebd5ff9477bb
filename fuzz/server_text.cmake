# What the score server reads from its operator's files and writes to its log: the Redis
# credentials file and the escaping of client bytes in log lines.
tx_add_fuzz_target(NAME fuzz_server_text
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/server_text_fuzz.cpp
  LIBS tx_scored
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/server_text)
