# The resource package reader over arbitrary files.
tx_add_fuzz_target(NAME fuzz_media_package
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_package_fuzz.cpp
  LIBS tx_package
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/media_package)
