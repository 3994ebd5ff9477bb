# The resource package "tessellix.res": the three package pictures and the two music tracks,
# packed by the package tool (tools/pack). Called at the end of tools/, when the package tool
# (added before this folder) and the music target (added after it) are both known.
function(tx_add_package_step)
  # tx_game_data stands for all of data/, the sound effects included.
  if(TARGET tx_audio_data)
    add_dependencies(tx_game_data tx_audio_data)
  endif()
  if(NOT TARGET tessellix-pack)
    message(STATUS "tessellix.res: no package tool in this tree; the package is skipped")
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
  add_custom_command(
    OUTPUT ${TX_DATA_DIR}/tessellix.res
    COMMAND tessellix-pack ${TX_DATA_DIR}/tessellix.res ${pictures} ${music}
    DEPENDS tessellix-pack ${pictures} ${music}
    COMMENT "Packing tessellix.res"
    VERBATIM)
  add_custom_target(tx_game_package DEPENDS ${TX_DATA_DIR}/tessellix.res)
  add_dependencies(tx_game_package tx_art_data)
  if(TARGET tx_audio_data)
    add_dependencies(tx_game_package tx_audio_data)
  endif()
  add_dependencies(tx_game_data tx_game_package)
endfunction()
