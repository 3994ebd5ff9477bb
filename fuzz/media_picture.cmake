# The picture decoders: every file the game loads (sprite sheet, alpha picture, package entries)
# passes through one of them.
foreach(decoder Tga Bmp Png Jpeg Gif)
  string(TOLOWER ${decoder} name)
  tx_add_fuzz_target(NAME fuzz_picture_${name}
                     SOURCES ${CMAKE_CURRENT_LIST_DIR}/picture_decoder.cpp
                     LIBS tx_media
                     CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/picture_${name})
  target_compile_definitions(fuzz_picture_${name} PRIVATE TX_FUZZ_DECODER=${decoder})
endforeach()
