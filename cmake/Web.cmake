# The browser build (emcmake cmake ... -DSD_WEB_DEPS=<prefix>): the libraries come from scripts/web-deps.sh,
# built for wasm32 from Debian's source packages, and stand in for what the desktop build finds on the system.
if(NOT SD_WEB_DEPS OR NOT EXISTS ${SD_WEB_DEPS}/.complete)
  message(FATAL_ERROR "SD_WEB_DEPS must name the folder that scripts/web-deps.sh printed")
endif()

function(sd_web_library name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${SD_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${SD_WEB_DEPS}/include")
endfunction()
sd_web_library(OpenSSL::Crypto libcrypto.a)
sd_web_library(SQLite::SQLite3 libsqlite3.a)
sd_web_library(sd_web_freetype libfreetype.a)
sd_web_library(sd_web_harfbuzz libharfbuzz.a)
sd_web_library(sd_web_sdl2 libSDL2.a)
sd_web_library(sd_web_sdl2_ttf libSDL2_ttf.a)
set_property(TARGET sd_web_freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${SD_WEB_DEPS}/include/freetype2)
set_property(TARGET sd_web_sdl2 APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${SD_WEB_DEPS}/include/SDL2)

# Header-only libraries are taken from the build machine, each through a folder that holds only it, so no
# other header of the build machine's can be found by the wasm compiler.
set(sd_web_headers ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${sd_web_headers})
foreach(dir nlohmann stb)
  if(NOT EXISTS ${sd_web_headers}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${sd_web_headers}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${sd_web_headers})
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# SDL2 with its text stack, in the order the linker needs them.
add_library(sd_web_sdl INTERFACE)
target_link_libraries(sd_web_sdl INTERFACE sd_web_sdl2_ttf sd_web_harfbuzz sd_web_freetype sd_web_sdl2)
target_include_directories(sd_web_sdl INTERFACE ${sd_web_headers}/stb ${SD_WEB_DEPS}/include/SDL2)

# Exceptions are caught in the game (a bad script line, a bad saved file), so they must be caught here too;
# coroutines' symmetric transfer needs tail calls to keep the stack flat.
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine -Wno-unknown-warning-option)
add_link_options(-fexceptions -mtail-call)
