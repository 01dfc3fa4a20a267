# Build settings that only make the build faster; none of them changes what is built.

# ccache, when installed, hands back the object of a unit compiled before with the same input: a second
# checkout or a switch of branches recompiles only what differs. CCACHE_BASEDIR makes the cache shared
# between checkouts in different folders.
find_program(KITCHEN_CCACHE ccache)
if(KITCHEN_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The precompiled header is only reused from the cache with these sloppiness settings.
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${KITCHEN_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# lld links the large sanitizer programs several times faster than the default linker. Used when it is
# installed (tools/packages.txt lists it), the default linker otherwise.
find_program(KITCHEN_LLD ld.lld)
if(KITCHEN_LLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KITCHEN_HAS_LLD)
  if(KITCHEN_HAS_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# kitchen_pch(<target> [EXTRA <header>...])
#
# Gives <target> the shared precompiled header cmake/KitchenPch.h. Without EXTRA, every target uses the
# one compiled for the first target that asked (the engine's core library), so it is compiled once for
# the whole build; EXTRA headers (a test framework) make the target compile its own.
function(kitchen_pch target)
  cmake_parse_arguments(P "" "" "EXTRA" ${ARGN})
  get_property(owner GLOBAL PROPERTY KITCHEN_PCH_OWNER)
  if(P_EXTRA)
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/KitchenPch.h ${P_EXTRA})
  elseif(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/KitchenPch.h)
    set_property(GLOBAL PROPERTY KITCHEN_PCH_OWNER ${target})
  endif()
endfunction()

# Unity build: the files of one source folder of a target compile as a few larger files, so the headers
# and templates they share are compiled once per unit instead of once per file (most of a file's object
# code is such shared code). Units are cut from one folder rather than across the tree, so that the files
# that meet in one unit are the ones a developer works on together: a clash of file-local names shows in
# the build of the one who wrote it. At most KITCHEN_UNITY_SIZE files per unit, so that an edit to one file
# recompiles a handful. KITCHEN_UNITY_BUILD=OFF compiles every file on its own.
option(KITCHEN_UNITY_BUILD "Compile the files of each source folder of a target together" ON)
set(KITCHEN_UNITY_SIZE 8 CACHE STRING "Most files of one folder compiled as one unit")

# Files that keep to themselves: each shares a file-local name with a file before it in its folder.
set(KITCHEN_UNITY_ALONE
  engine/physics/Rigidbody.cpp
  engine/render/SpriteLoader.cpp
  engine/time/TweenManager.cpp
  game/framework/ClothAttacherObjects.cpp
  game/framework/Interactable.cpp
  game/framework/SwitcherObject.cpp
  game/minigames/burger_cutting/BurgerCuttingCollider.cpp
  game/minigames/burger_shop/ShopScene.cpp
  game/minigames/burger_shop/ShopSceneCollision.cpp
  game/minigames/burger_shop/ShopSceneDrag.cpp
  game/minigames/sauce_mixing/Sauce2drag.cpp
  game/services/ParentalGate.cpp
  game/services/RatePopup.cpp
  game/services/ServerIconAD.cpp
  game/services/TSIconAds.cpp
  game/shell/PrivacyPolicy.cpp
  game/shell/_1MainMenu.cpp
  tests/engine/render/RenderWorldTest.cpp
  tests/engine/render/SpriteLoaderTest.cpp
  tests/engine/time/TweenTest.cpp
  tests/sdl/SdlRunnerTest.cpp
)

# kitchen_unity(<target>)
function(kitchen_unity target)
  if(NOT KITCHEN_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # A class of a test file that derives from a fixture in its unnamed namespace is fine in a source file;
  # GCC only warns because the unit includes that file.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(paths "")
  foreach(src ${sources})
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${dir} OUTPUT_VARIABLE path)
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE rel)
    if(rel MATCHES "\\.cpp$" AND NOT rel IN_LIST KITCHEN_UNITY_ALONE)
      list(APPEND paths ${rel})
    endif()
  endforeach()
  list(SORT paths)
  foreach(rel ${paths})
    cmake_path(GET rel PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" id)
    if(NOT DEFINED count_${id})
      set(count_${id} 0)
    endif()
    math(EXPR unit "${count_${id}} / ${KITCHEN_UNITY_SIZE}")
    math(EXPR count_${id} "${count_${id}} + 1")
    set_property(SOURCE ${CMAKE_SOURCE_DIR}/${rel} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${id}_${unit})
  endforeach()
endfunction()
