# The game's reader of score-server replies, and the score server's request decoder.
tx_add_fuzz_target(NAME fuzz_online_reply
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/online_reply_fuzz.cpp
  LIBS tx_online
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/online_reply)
tx_add_fuzz_target(NAME fuzz_server_request
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/server_request_fuzz.cpp
  LIBS tx_scored
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/server_request)
# The server's check of the game record a submission carries: its reader, the seed times and
# the replay. The records the game itself reads (saves) share the corpus.
tx_add_fuzz_target(NAME fuzz_record_check
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/record_check_fuzz.cpp
  LIBS tx_scored
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/game_record)
# With libFuzzer, the code under test needs coverage instrumentation too, not only the targets.
if(TX_LIBFUZZER)
  foreach(lib tx_payload tx_online tx_scored tx_rules)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
  endforeach()
endif()
