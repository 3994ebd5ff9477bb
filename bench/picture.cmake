# Picture loading and a frame of sprites and text under the real window (run under Xvfb).
add_executable(bench_picture ${CMAKE_CURRENT_LIST_DIR}/picture_frame.cpp)
target_link_libraries(bench_picture PRIVATE tx_media)
