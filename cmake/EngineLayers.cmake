# kitchen_layer(<folder> [BELOW <folder>...] [LIBS <library>...])
#
# Makes engine/<folder> the static library engine_<folder with / as _>, linked to the libraries of the
# folders named in BELOW (and so to everything below those). Its sources compile against an include tree
# in the build folder that links in only engine/<folder> and the folders it may use, so an include of a
# folder above it fails to compile with "No such file or directory".
function(kitchen_layer folder)
  cmake_parse_arguments(L "" "" "BELOW;LIBS" ${ARGN})
  string(REPLACE "/" "_" id ${folder})
  set(target engine_${id})
  set(visible ${folder})
  foreach(below ${L_BELOW})
    string(REPLACE "/" "_" below_id ${below})
    list(APPEND visible ${KITCHEN_LAYER_VISIBLE_${below_id}})
  endforeach()
  list(REMOVE_DUPLICATES visible)
  set(KITCHEN_LAYER_VISIBLE_${id} ${visible} CACHE INTERNAL "engine folders engine/${folder} may include")

  set(tree ${CMAKE_BINARY_DIR}/layers/${id})
  file(REMOVE_RECURSE ${tree})
  foreach(f ${visible})
    get_filename_component(parent ${tree}/engine/${f} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/engine/${f} ${tree}/engine/${f} SYMBOLIC)
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PRIVATE ${tree})
  foreach(below ${L_BELOW})
    string(REPLACE "/" "_" below_id ${below})
    target_link_libraries(${target} PUBLIC engine_${below_id})
  endforeach()
  target_link_libraries(${target} PUBLIC nlohmann_json::nlohmann_json ${L_LIBS})
  target_compile_definitions(${target} PUBLIC KITCHEN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  kitchen_pch(${target})
  kitchen_unity(${target})
  set_property(GLOBAL APPEND PROPERTY KITCHEN_LAYERS ${folder})
endfunction()
