# The resource package "tessellix.res": the three package pictures and the two music tracks.
# Called at the end of tools/, when the package writer (tools/pack comes first) and the music
# target (tools/audio comes after this folder) are both known.
function(tx_add_package_step)
  if(NOT TARGET tx_package)
    message(STATUS "tessellix.res: the package writer is not in this tree; the package is skipped")
    return()
  endif()
  set(inputs ${TX_GENERATED_DIR}/art)
  set(pictures ${inputs}/logo.jpg ${inputs}/load.tga ${inputs}/txsplash.tga)
  set(music)
  if(TARGET tx_audio_data)
    set(music ${TX_GENERATED_DIR}/theme.ogg ${TX_GENERATED_DIR}/theme2.ogg)
  else()
    message(STATUS "tessellix.res: no music target; the package holds the pictures only")
  endif()
  add_executable(tx_make_package ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_package.cpp)
  target_link_libraries(tx_make_package PRIVATE tx_package)
  add_custom_command(
    OUTPUT ${TX_DATA_DIR}/tessellix.res
    COMMAND tx_make_package ${TX_DATA_DIR}/tessellix.res ${pictures} ${music}
    DEPENDS tx_make_package ${pictures} ${music}
    COMMENT "Packing tessellix.res"
    VERBATIM)
  add_custom_target(tx_game_package DEPENDS ${TX_DATA_DIR}/tessellix.res)
  add_dependencies(tx_game_package tx_art_data)
  if(TARGET tx_audio_data)
    add_dependencies(tx_game_package tx_audio_data)
  endif()
  add_dependencies(tx_game_data tx_game_package)
endfunction()
