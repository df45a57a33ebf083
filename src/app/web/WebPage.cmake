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

# The page's fonts carry only the glyphs the game can draw (tools/web/glyphs.py says which): a
# twentieth of the whole fonts. They sit where the game looks for the system's.
set(rr_fonts /usr/share/fonts/truetype/dejavu)
set(rr_page_fonts_dir ${CMAKE_BINARY_DIR}/fonts)
find_program(RR_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${RR_FONT_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE rr_no_fonttools
  OUTPUT_QUIET ERROR_QUIET)
if(NOT RR_FONT_PYTHON OR rr_no_fonttools)
  message(FATAL_ERROR "the page's fonts need python3-fonttools (scripts/install-deps installs it)")
endif()
file(GLOB_RECURSE rr_text_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h)
set(rr_glyphs ${PROJECT_SOURCE_DIR}/tools/web/glyphs.py)
set(rr_page_fonts)
set(rr_font_preloads)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  add_custom_command(OUTPUT ${rr_page_fonts_dir}/${font}
    COMMAND ${RR_FONT_PYTHON} ${rr_glyphs} subset ${PROJECT_SOURCE_DIR}/src ${rr_fonts}/${font} ${rr_page_fonts_dir}/${font}
    DEPENDS ${rr_glyphs} ${rr_fonts}/${font} ${rr_text_sources}
    COMMENT "The page's ${font}: the game's glyphs only" VERBATIM)
  list(APPEND rr_page_fonts ${rr_page_fonts_dir}/${font})
  list(APPEND rr_font_preloads "SHELL:--preload-file ${rr_page_fonts_dir}/${font}@${rr_fonts}/${font}")
endforeach()
add_custom_target(rr_page_fonts DEPENDS ${rr_page_fonts})

add_executable(railrush-page app/main.cpp)
target_link_libraries(railrush-page PRIVATE rr_app)
add_dependencies(railrush-page rr_page_fonts)
target_link_options(railrush-page PRIVATE ${rr_web_common} -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,UTF8ToString -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_rr_page_visible,_rr_http_reply,_rr_game_seconds,_rr_state_line
  ${rr_font_preloads})
set_target_properties(railrush-page PROPERTIES OUTPUT_NAME railrush RUNTIME_OUTPUT_DIRECTORY ${rr_page_dir}
  LINK_DEPENDS "${rr_page_fonts}")
# The page around the game, copied again whenever it changes (without relinking the game).
set(rr_shell_copies)
foreach(file index.html shell.js)
  add_custom_command(OUTPUT ${rr_page_dir}/${file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rr_page_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/app/web/${file} ${rr_page_dir}/${file}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/web/${file} VERBATIM)
  list(APPEND rr_shell_copies ${rr_page_dir}/${file})
endforeach()
add_custom_target(rr_page_shell ALL DEPENDS ${rr_shell_copies})
