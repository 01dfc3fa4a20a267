# Layers: the engine and the game are built as one static library per folder, each naming the layers it
# builds on, so that the include graph is one a reader can draw and no file can quietly add an arrow to it.
#
# kitchen_layer(<folder> [BELOW <layer>...] [SEES <path>...] [LIBS <library>...] [RECURSE]
#               [EXCLUDE_FROM_ALL])
#
#   <folder>  a folder of the repository: engine/core, game/state. The library is named by the folder with
#             / as _ (engine_core, game_state) and made of the folder's .cpp files (RECURSE: of its
#             subfolders' too).
#   BELOW     the layers it includes: other kitchen_layer() folders or kitchen_layer_group() names. They
#             must be declared first, so the declarations read bottom up and cannot make a loop.
#   SEES      files or folders of the repository it may include without linking anything for them (a
#             header of declarations only); the layers above it see them too.
#   LIBS      other libraries it links (Box2D, SDL2 ...).
#
# The library compiles against an include tree of its own in the build folder, layers/<library>/, which
# links in <folder> and the folders of the layers below it (directly or through them) and nothing else, so
# an include of any other folder, above or beside, fails to compile:
#
#   engine/audio/AudioSource.cpp:2:10: fatal error: engine/render/Camera.h: No such file or directory
#
# The tree is on the include path of whatever links the library, so a user sees the headers of what it
# links and no more. Every header of the folder is also compiled alone against that tree (the library
# <library>_headers, built with the library): a header that no .cpp of its own layer includes is held to
# the same rule, and a header that uses a name without including it is caught where it is written.
#
# A folder may hold the folders of other layers (game/ holds game/state/): declare those first; the
# outer layer is then the files of its folder and of its subfolders that are no layers' (without
# RECURSE, only the .cpp files of the folder itself are its sources). A RECURSE layer holds no other.
# kitchen_layers_cover(<folder>) stops the configuration when a folder under <folder> holds a .cpp file
# that no layer builds.
#
# Examples: the engine's graph in the root CMakeLists.txt; the game's layers are declared the same way:
#   kitchen_layer(game/state BELOW engine/runtime SEES game/GameTypes.h)
#   kitchen_layer(game/services BELOW game/state)
#   kitchen_layer(game BELOW game/services ...)      # game/*.cpp, on every layer of the game
#   kitchen_layers_cover(game)

option(KITCHEN_WERROR "Treat compiler warnings in the engine, the game and the executable as errors" OFF)
option(KITCHEN_HEADER_CHECK "Compile every header of every layer alone against its layer's include tree" ON)

# kitchen_warnings_as_errors(<target>): with KITCHEN_WERROR, the target's warnings fail its build.
function(kitchen_warnings_as_errors target)
  if(KITCHEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kitchen_include_tree(<target> <folder>...): <target> compiles against a tree of its own that links in
# only the given folders of the repository (for a program that is no layer: the executable's app/, the
# tests' tests/). Returns nothing; the tree is layers/<target>/.
function(kitchen_include_tree target)
  set(tree ${CMAKE_BINARY_DIR}/layers/${target})
  _kitchen_make_tree(${tree} ${ARGN})
  target_include_directories(${target} PRIVATE ${tree})
endfunction()

function(_kitchen_make_tree tree)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  foreach(f ${ARGN})
    _kitchen_link(${tree} ${f})
  endforeach()
endfunction()

# Links the repository's <path> into <tree>: whole, or, for a folder holding other layers' folders, entry
# by entry without those.
function(_kitchen_link tree path)
  if(EXISTS ${tree}/${path})
    # Already in the tree through a link of a folder that holds it: nothing to add, and nothing may be
    # written through that link into the repository.
    get_filename_component(real ${tree}/${path} REALPATH)
    get_filename_component(tree_real ${tree} REALPATH)
    string(FIND "${real}/" "${tree_real}/" in_tree)
    if(NOT in_tree EQUAL 0)
      return()
    endif()
  endif()
  get_property(layers GLOBAL PROPERTY KITCHEN_LAYERS)
  set(inner FALSE)
  foreach(layer ${layers})
    string(FIND "${layer}" "${path}/" at)
    if(at EQUAL 0)
      set(inner TRUE)
    endif()
  endforeach()
  if(NOT inner AND NOT IS_DIRECTORY ${tree}/${path})
    get_filename_component(parent ${tree}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${tree}/${path} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${tree}/${path})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${path}/*)
  foreach(entry ${entries})
    if(NOT entry IN_LIST layers)
      _kitchen_link(${tree} ${entry})
    endif()
  endforeach()
endfunction()

function(_kitchen_layer_below out)
  set(visible "")
  foreach(below ${ARGN})
    string(REPLACE "/" "_" below_id ${below})
    get_property(declared GLOBAL PROPERTY KITCHEN_LAYER_VISIBLE_${below_id} SET)
    if(NOT declared)
      message(FATAL_ERROR "kitchen_layer: ${below} is no layer declared before (layers are declared bottom up)")
    endif()
    get_property(below_visible GLOBAL PROPERTY KITCHEN_LAYER_VISIBLE_${below_id})
    list(APPEND visible ${below_visible})
  endforeach()
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

function(kitchen_layer folder)
  cmake_parse_arguments(L "RECURSE;EXCLUDE_FROM_ALL" "" "BELOW;SEES;LIBS" ${ARGN})
  string(REPLACE "/" "_" target ${folder})
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "kitchen_layer: ${folder} is no folder of the repository")
  endif()
  get_property(layers GLOBAL PROPERTY KITCHEN_LAYERS)
  get_property(recursive GLOBAL PROPERTY KITCHEN_RECURSIVE_LAYERS)
  foreach(other ${layers})
    string(FIND "${folder}/" "${other}/" in_other)
    string(FIND "${other}/" "${folder}/" holds_other)
    if(in_other EQUAL 0)
      message(FATAL_ERROR "kitchen_layer: ${folder} lies in the layer ${other}: declare it before ${other}")
    elseif(holds_other EQUAL 0 AND (L_RECURSE OR other IN_LIST recursive))
      message(FATAL_ERROR "kitchen_layer: ${folder} and ${other}: a RECURSE layer's folder holds no other layer")
    endif()
  endforeach()
  foreach(path ${L_SEES})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${path})
      message(FATAL_ERROR "kitchen_layer(${folder}): SEES ${path}, which is not in the repository")
    endif()
  endforeach()

  _kitchen_layer_below(visible ${L_BELOW})
  list(PREPEND visible ${folder} ${L_SEES})
  list(REMOVE_DUPLICATES visible)
  # Global, so a layer declared in a subfolder's CMakeLists.txt is seen by the root's.
  set_property(GLOBAL PROPERTY KITCHEN_LAYER_VISIBLE_${target} ${visible})
  set(tree ${CMAKE_BINARY_DIR}/layers/${target})
  _kitchen_make_tree(${tree} ${visible})

  if(L_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  endif()
  set(exclude "")
  if(L_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  add_library(${target} STATIC ${exclude} ${sources})
  # PUBLIC: a user of the layer sees its folder and what it builds on, all of which its own tree holds too.
  target_include_directories(${target} PUBLIC ${tree})
  foreach(below ${L_BELOW})
    string(REPLACE "/" "_" below_id ${below})
    target_link_libraries(${target} PUBLIC ${below_id})
  endforeach()
  target_link_libraries(${target} PUBLIC nlohmann_json::nlohmann_json ${L_LIBS})
  target_compile_definitions(${target} PUBLIC KITCHEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  kitchen_pch(${target})
  kitchen_unity(${target})
  kitchen_warnings_as_errors(${target})
  if(KITCHEN_HEADER_CHECK AND headers)
    _kitchen_header_check(${target} ${tree} "${exclude}" ${headers})
  endif()
  set_property(GLOBAL APPEND PROPERTY KITCHEN_LAYERS ${folder})
  if(L_RECURSE)
    set_property(GLOBAL APPEND PROPERTY KITCHEN_RECURSIVE_LAYERS ${folder})
  endif()
endfunction()

function(kitchen_layers_cover folder)
  get_property(layers GLOBAL PROPERTY KITCHEN_LAYERS)
  get_property(recursive GLOBAL PROPERTY KITCHEN_RECURSIVE_LAYERS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    get_filename_component(dir ${source} DIRECTORY)
    set(built FALSE)
    if(dir IN_LIST layers)
      set(built TRUE)
    endif()
    foreach(layer ${recursive})
      string(FIND "${dir}/" "${layer}/" at)
      if(at EQUAL 0)
        set(built TRUE)
      endif()
    endforeach()
    if(NOT built)
      message(FATAL_ERROR "${source} is in no layer: give ${dir} a kitchen_layer() in CMakeLists.txt")
    endif()
  endforeach()
endfunction()

# One generated file per header, "#include <the header>", not in a unity unit: each header alone, against
# its own layer's tree and nothing else.
function(_kitchen_header_check target tree exclude)
  set(dir ${CMAKE_BINARY_DIR}/header_check/${target})
  set(generated "")
  foreach(header ${ARGN})
    cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE rel)
    string(REGEX REPLACE "\\.h$" ".cpp" out ${dir}/${rel})
    file(CONFIGURE OUTPUT ${out} CONTENT "#include \"${rel}\"\n" @ONLY)
    list(APPEND generated ${out})
  endforeach()
  add_library(${target}_headers OBJECT ${exclude} ${generated})
  # Only the include paths, definitions and libraries' headers of the layer: its own tree and those of the
  # layers below, which its own tree holds too.
  target_include_directories(${target}_headers PRIVATE ${tree})
  target_link_libraries(${target}_headers PRIVATE ${target})
  set_target_properties(${target}_headers PROPERTIES UNITY_BUILD OFF)
  # With the layers' precompiled header (the most used standard headers and JSON, most of what a unit
  # of one header costs): a header that forgets <string> is not caught, one that forgets an engine
  # header is.
  kitchen_pch(${target}_headers)
  kitchen_warnings_as_errors(${target}_headers)
endfunction()

# kitchen_layer_group(<name> LAYERS <layer>...): an interface library <name> that links the given layers
# (and groups), for users that take a whole part of the tree (the game takes `engine`). A group may be
# named in BELOW like a layer.
function(kitchen_layer_group name)
  cmake_parse_arguments(G "" "" "LAYERS" ${ARGN})
  _kitchen_layer_below(visible ${G_LAYERS})
  list(REMOVE_DUPLICATES visible)
  set_property(GLOBAL PROPERTY KITCHEN_LAYER_VISIBLE_${name} ${visible})
  add_library(${name} INTERFACE)
  foreach(layer ${G_LAYERS})
    string(REPLACE "/" "_" id ${layer})
    target_link_libraries(${name} INTERFACE ${id})
  endforeach()
endfunction()
