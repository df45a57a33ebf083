# The web build's two programs, from the same libraries:
# - railrush-node.js: the headless game under node, on the real files (tests compare it with the
#   desktop build);
# - the page, build-web/page: index.html, its shell and the game with WebGL 2, OpenAL and the save
#   in IndexedDB.
set(rr_web_common -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB)

add_executable(railrush-node app/main.cpp)
target_link_libraries(railrush-node PRIVATE rr_app)
target_link_options(railrush-node PRIVATE ${rr_web_common} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_target_properties(railrush-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(rr_page_dir ${CMAKE_BINARY_DIR}/page)
set(rr_fonts /usr/share/fonts/truetype/dejavu)
add_executable(railrush-page app/main.cpp)
target_link_libraries(railrush-page PRIVATE rr_app)
target_link_options(railrush-page PRIVATE ${rr_web_common} -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_rr_page_visible,_rr_http_reply,_rr_game_seconds,_rr_state_line
  "SHELL:--preload-file ${rr_fonts}/DejaVuSans.ttf@${rr_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${rr_fonts}/DejaVuSans-Bold.ttf@${rr_fonts}/DejaVuSans-Bold.ttf")
set_target_properties(railrush-page PROPERTIES OUTPUT_NAME railrush RUNTIME_OUTPUT_DIRECTORY ${rr_page_dir})
set(rr_shell index.html shell.js)
foreach(file ${rr_shell})
  add_custom_command(TARGET railrush-page POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
    ${CMAKE_CURRENT_SOURCE_DIR}/app/web/${file} ${rr_page_dir}/${file})
endforeach()
