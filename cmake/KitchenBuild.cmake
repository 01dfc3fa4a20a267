# Build settings that only make the build faster; none of them changes what is built.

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
