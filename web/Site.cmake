# The browser build's site: station-dash.js/.wasm, the packed fonts, index.html and the icon, in one folder
# that any static host can serve (see the README's "Browser" section for the headers).
set(SD_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the page and its files are written to")
file(MAKE_DIRECTORY ${SD_WEB_SITE})

target_link_libraries(station-dash PRIVATE sd_engine_web sd_synth_lib)
target_compile_definitions(station-dash PRIVATE SD_HAVE_DESKTOP=1 SD_ASSET_DIR="/persist/sounds")
set_target_properties(station-dash PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${SD_WEB_SITE})

# The font: only the characters the game shows, cut from Noto Sans CJK JP at build time.
set(font_dir ${CMAKE_BINARY_DIR}/web-fonts)
set(noto /usr/share/fonts/opentype/noto)
# Every floor of the game (cmake/floors.txt), the app and the engine.
set(font_char_globs ${CMAKE_SOURCE_DIR}/engine/ui/*.cpp)
foreach(floor IN LISTS SD_FLOORS)
  list(APPEND font_char_globs ${CMAKE_SOURCE_DIR}/${floor}/*.cpp ${CMAKE_SOURCE_DIR}/${floor}/*.h)
endforeach()
file(GLOB_RECURSE font_char_sources CONFIGURE_DEPENDS ${font_char_globs})
add_custom_command(
  OUTPUT ${font_dir}/regular.otf ${font_dir}/bold.otf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${font_dir}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/font-chars.py ${SD_FLOORS} app engine > ${font_dir}/chars.txt
  COMMAND pyftsubset ${noto}/NotoSansCJK-Regular.ttc --font-number=0 --text-file=${font_dir}/chars.txt
          --layout-features=* --output-file=${font_dir}/regular.otf
  COMMAND pyftsubset ${noto}/NotoSansCJK-Bold.ttc --font-number=0 --text-file=${font_dir}/chars.txt
          --layout-features=* --output-file=${font_dir}/bold.otf
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/web/font-chars.py ${font_char_sources}
  COMMENT "Cutting the font down to the game's characters"
  VERBATIM)
add_custom_target(sd_web_fonts DEPENDS ${font_dir}/regular.otf ${font_dir}/bold.otf)
add_dependencies(station-dash sd_web_fonts)
set_property(TARGET station-dash APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/library.js)

foreach(file index.html icon.svg)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${SD_WEB_SITE}/${file} COPYONLY)
endforeach()

target_link_options(station-dash PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sFETCH=1 -lidbfs.js -sENVIRONMENT=web
  "-sEXPORTED_RUNTIME_METHODS=['FS','UTF8ToString']" "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "SHELL:--preload-file ${font_dir}/regular.otf@/fonts/regular.otf"
  "SHELL:--preload-file ${font_dir}/bold.otf@/fonts/bold.otf")

# The benchmarks' floor page (bench/web): bare SDL2 + WebGL2, in a folder of its own beside the site.
add_executable(sd_web_floor ${CMAKE_SOURCE_DIR}/bench/web/Floor.cpp)
target_link_libraries(sd_web_floor PRIVATE sd_web_sdl2)
set_target_properties(sd_web_floor PROPERTIES SUFFIX .js OUTPUT_NAME floor RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
target_link_options(sd_web_floor PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sENVIRONMENT=web
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js")
configure_file(${CMAKE_SOURCE_DIR}/bench/web/floor.html ${CMAKE_BINARY_DIR}/floor/index.html COPYONLY)
