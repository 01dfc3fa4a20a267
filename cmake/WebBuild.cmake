# The browser build (emcmake cmake, driven by tools/web): the same engine and game compiled to
# WebAssembly against SDL2, its image/font/mixer libraries and Box2D built from Debian's sources into
# KITCHEN_WEB_DEPS (tools/web keeps them there). What differs from the desktop is only the platform:
# HTTP through the browser's fetch instead of libcurl, the frame loop handed to the browser, settings in
# the browser's storage (engine/backend/web/, app/web/main.cpp).
if(NOT KITCHEN_WEB_DEPS)
  message(FATAL_ERROR "KITCHEN_WEB_DEPS is not set: build the browser version with tools/web")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH ${KITCHEN_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${KITCHEN_WEB_DEPS})

# emscripten's own sysroot carries the headers of its old SDL 1.3 port as system headers: SDL2's come
# first, as an ordinary include folder.
add_compile_options(-I${KITCHEN_WEB_DEPS}/include/SDL2)

# The libraries are built static only: their packages name the targets "-static".
find_package(SDL2 REQUIRED)
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Exceptions are how the content loaders report bad files: the engine relies on catching them.
add_compile_options(-fwasm-exceptions $<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions)
# emscripten 3.1.6's libc++ has only <experimental/coroutine>: a header of that name forwards to it.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-isystem${CMAKE_SOURCE_DIR}/engine/backend/web/compat>)

# The platform layer links libcurl on the desktop; in the browser its HTTP is engine/backend/web's.
add_library(CURL::libcurl INTERFACE IMPORTED)

function(kitchen_web_targets)
  # The desktop's libcurl client gives way to the one on the browser's fetch, behind the same class.
  get_target_property(sources engine_platform SOURCES)
  list(FILTER sources EXCLUDE REGEX "/HttpClient\\.cpp$")
  list(APPEND sources ${CMAKE_SOURCE_DIR}/engine/backend/web/WebHttpClient.cpp)
  set_property(TARGET engine_platform PROPERTY SOURCES ${sources})
  target_link_options(engine_platform INTERFACE -sFETCH=1)

  # The browser's backend is a layer like the window's, on the window's: it drives the same SDL session.
  kitchen_layer(engine/backend/web BELOW engine_sdl)
  get_target_property(sources engine_backend_web SOURCES)
  list(FILTER sources EXCLUDE REGEX "/WebHttpClient\\.cpp$")
  set_property(TARGET engine_backend_web PROPERTY SOURCES ${sources})

  add_executable(kitchen ${CMAKE_SOURCE_DIR}/app/web/main.cpp)
  target_link_libraries(kitchen PRIVATE game engine_backend_web)
  kitchen_include_tree(kitchen app)
  set_target_properties(kitchen PROPERTIES SUFFIX ".js")
  # The content and the fonts the desktop finds under /usr/share/fonts are packed at the same paths, in
  # kitchen.data, which the page downloads itself (web/loader.js) to show progress and a retry button.
  set(pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content" "SHELL:--exclude-file *.md")
  foreach(font ${KITCHEN_WEB_FONTS})
    list(APPEND pack "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(kitchen PRIVATE ${pack}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sMODULARIZE=0
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/backend/web/web_library.js"
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
    "-sEXPORTED_FUNCTIONS=['_main']")
  # Only the packed files' contents count as dependencies of the link when they change.
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set_property(TARGET kitchen APPEND PROPERTY LINK_DEPENDS ${content_files}
               ${CMAKE_SOURCE_DIR}/engine/backend/web/web_library.js)
endfunction()
