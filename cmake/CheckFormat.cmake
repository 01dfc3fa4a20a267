# cmake -DSOURCE_DIR=<repository> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
#
# Fails, naming each file and line, when a C++ file of the engine, the game, the executable, the tests or
# the benchmarks is not as clang-format (the root's .clang-format) would write it. `clang-format -i FILE`
# mends one.
cmake_policy(SET CMP0009 NEW)  # a symlinked folder is not walked twice
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is not installed (tools/packages.txt lists it; tools/setup installs it)")
endif()
set(files "")
foreach(folder engine game app tests bench)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
list(SORT files)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${files}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "files above are not formatted: clang-format -i each of them")
endif()
list(LENGTH files count)
message(STATUS "${count} files formatted")
