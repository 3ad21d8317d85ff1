# The game's folders as floors (cmake/floors.txt, ground up): one static library per floor, sd_game_<floor>,
# linking the floors the list says it uses, and sd_game linking them all for the program, the tests and the
# tools. Every folder is globbed, so adding a source file needs no edit here. A floor whose folder does not
# exist yet is skipped, and so are the uses of it.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/floors.txt sd_floor_lines)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/floors.txt)
set(SD_FLOORS)
set(sd_floor_moved)
foreach(line IN LISTS sd_floor_lines)
  if(line MATCHES "^file[ \t]+([^ \t]+)[ \t]+([^ \t]+)")
    list(APPEND sd_floor_moved ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1})
    list(APPEND sd_floor_files_${CMAKE_MATCH_2} ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1})
  elseif(line MATCHES "^([a-z_]+):(.*)$")
    set(floor ${CMAKE_MATCH_1})
    string(REGEX MATCHALL "[^ \t]+" sd_floor_uses_${floor} "${CMAKE_MATCH_2}")
    list(APPEND SD_FLOORS ${floor})
  endif()
endforeach()

set(SD_GAME_FLOORS)  # the floors built, ground up
foreach(floor IN LISTS SD_FLOORS)
  set(srcs)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${floor})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${floor}/*.cpp)
  elseif(NOT sd_floor_files_${floor})
    continue()
  endif()
  if(srcs AND sd_floor_moved)
    list(REMOVE_ITEM srcs ${sd_floor_moved})
  endif()
  foreach(f IN LISTS sd_floor_files_${floor})
    if(f MATCHES "\\.cpp$" AND EXISTS ${f})
      list(APPEND srcs ${f})
    endif()
  endforeach()
  set(uses)
  foreach(use IN LISTS sd_floor_uses_${floor})
    if(use STREQUAL "*")
      set(uses ${SD_GAME_FLOORS})
    elseif(use IN_LIST SD_GAME_FLOORS)
      list(APPEND uses ${use})
    endif()
  endforeach()
  list(TRANSFORM uses PREPEND sd_game_)
  if(srcs)
    add_library(sd_game_${floor} STATIC ${srcs})
    target_include_directories(sd_game_${floor} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(sd_game_${floor} PUBLIC ${uses} sd_engine)
    target_compile_options(sd_game_${floor} PRIVATE ${SD_WARNINGS})
    sd_precompiled_headers(sd_game_${floor} std ${SD_PCH_STD})
  else()
    add_library(sd_game_${floor} INTERFACE)
    target_include_directories(sd_game_${floor} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(sd_game_${floor} INTERFACE ${uses} sd_engine)
  endif()
  list(APPEND SD_GAME_FLOORS ${floor})
endforeach()

add_library(sd_game INTERFACE)
foreach(floor IN LISTS SD_GAME_FLOORS)
  target_link_libraries(sd_game INTERFACE sd_game_${floor})
endforeach()

# The floor check runs before any floor compiles, so a file that includes a floor above its own (or one its
# floor does not name) stops the build with the file, the line and the arrow. It runs on the build machine,
# so the browser build leaves it to the native one.
if(NOT EMSCRIPTEN)
  add_executable(sd_floors ${CMAKE_SOURCE_DIR}/tools/floors/main.cpp)
  target_compile_options(sd_floors PRIVATE ${SD_WARNINGS})
  set(sd_floor_sources)
  foreach(dir engine ${SD_FLOORS})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND sd_floor_sources ${found})
    endif()
  endforeach()
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/floors.checked
    COMMAND sd_floors ${CMAKE_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/floors.checked
    DEPENDS sd_floors ${sd_floor_sources} ${CMAKE_SOURCE_DIR}/cmake/floors.txt ${CMAKE_SOURCE_DIR}/README.md
    COMMENT "Checking the game's floors"
    VERBATIM)
  add_custom_target(sd_floors_check DEPENDS ${CMAKE_BINARY_DIR}/floors.checked)
  foreach(floor IN LISTS SD_GAME_FLOORS)
    add_dependencies(sd_game_${floor} sd_floors_check)
  endforeach()
endif()
