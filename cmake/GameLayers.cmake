# game_layer(<folder> [BELOW <folder>...])
#
# Makes game/<folder> the static library game_<folder with / as _>, linked to the engine's runtime and to
# the libraries of the game folders named in BELOW (and so to everything below those). As with the
# engine's kitchen_layer(), its sources compile against an include tree of their own in the build folder
# (layers/game_<id>/) that links in only the engine folders the runtime sees, game/<folder> and the game
# folders below it, so an include of a game folder above it fails to compile with "No such file or
# directory".
function(game_layer folder)
  cmake_parse_arguments(L "" "" "BELOW" ${ARGN})
  string(REPLACE "/" "_" id ${folder})
  set(target game_${id})
  set(visible ${folder})
  foreach(below ${L_BELOW})
    string(REPLACE "/" "_" below_id ${below})
    list(APPEND visible ${GAME_LAYER_VISIBLE_${below_id}})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set(GAME_LAYER_VISIBLE_${id} ${visible} CACHE INTERNAL "game folders game/${folder} may include")

  set(tree ${CMAKE_BINARY_DIR}/layers/game_${id})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree}/engine ${tree}/game)
  # The engine as the runtime sees it: the harness and the window backend stay out of the game.
  set(engine_folders ${KITCHEN_LAYER_VISIBLE_runtime})
  if(NOT engine_folders)
    message(FATAL_ERROR "game_layer(${folder}): the engine's runtime layer must be made first")
  endif()
  foreach(f ${engine_folders})
    get_filename_component(parent ${tree}/engine/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine/${f} ${tree}/engine/${f} SYMBOLIC)
  endforeach()
  foreach(f ${visible})
    get_filename_component(parent ${tree}/game/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/game/${f} ${tree}/game/${f} SYMBOLIC)
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PRIVATE ${tree})
  target_link_libraries(${target} PUBLIC engine_runtime)
  foreach(below ${L_BELOW})
    string(REPLACE "/" "_" below_id ${below})
    target_link_libraries(${target} PUBLIC game_${below_id})
  endforeach()
  kitchen_pch(${target})
  kitchen_unity(${target})
  set_property(GLOBAL APPEND PROPERTY GAME_LAYERS ${target})
endfunction()

# game_layers_cover_every_folder()
#
# Stops the configuration when a folder of game/ holds sources but is no layer: its files would be built
# by nobody, and a new mini-game must say what it stands on.
function(game_layers_cover_every_folder)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*/*.cpp)
  foreach(source ${all})
    get_filename_component(dir ${source} DIRECTORY)
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR}/game ${dir})
    string(REPLACE "/" "_" id ${folder})
    if(NOT TARGET game_${id})
      message(FATAL_ERROR "game/${folder} is in no layer: give it a game_layer() in CMakeLists.txt")
    endif()
  endforeach()
endfunction()
