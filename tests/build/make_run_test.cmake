# tests/build/make_run_test.cmake — `make run` builds what it runs and no test program.
#
#   cmake -DSOURCE=DIR -DWORK=DIR -P make_run_test.cmake
#
# A fresh clone's first `make run` configures a build folder and builds the target hue13_program
# in it. Here a fresh folder is configured from SOURCE (in WORK, which is emptied first and
# removed after), and CMake's own account of the build (its file API) is asked what building
# hue13_program builds: the editor, its window and quantiser modules, palconv and the start-up
# files, and no test program nor benchmark. The Makefile's `run` is then asked (make -n, which
# runs nothing) which target it builds.
cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE WORK)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
set(build ${WORK}/build)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${build}/.cmake/api/v1/query)
file(TOUCH ${build}/.cmake/api/v1/query/codemodel-v2)

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${build} -DHUE13_WEB_TESTS=OFF
    RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE configure_errors)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "a fresh build folder does not configure:\n${configure_errors}")
endif()

# The reply: an index naming the code model, which names a file for each target.
file(GLOB indexes ${build}/.cmake/api/v1/reply/index-*.json)
list(GET indexes 0 index_file)
file(READ ${index_file} index)
string(JSON codemodel_file GET "${index}" reply codemodel-v2 jsonFile)
file(READ ${build}/.cmake/api/v1/reply/${codemodel_file} codemodel)
string(JSON targets GET "${codemodel}" configurations 0 targets)
string(JSON target_count LENGTH "${targets}")
math(EXPR last "${target_count} - 1")
foreach(i RANGE ${last})
    string(JSON name GET "${targets}" ${i} name)
    string(JSON id GET "${targets}" ${i} id)
    string(JSON json GET "${targets}" ${i} jsonFile)
    set(file_of_${id} ${json})
    set(name_of_${id} ${name})
    set(id_of_${name} ${id})
endforeach()
if(NOT DEFINED id_of_hue13_program)
    message(FATAL_ERROR "there is no target hue13_program")
endif()

# Everything hue13_program depends on, directly or not.
set(pending ${id_of_hue13_program})
set(built)
while(pending)
    list(POP_FRONT pending id)
    if(id IN_LIST built)
        continue()
    endif()
    list(APPEND built ${id})
    file(READ ${build}/.cmake/api/v1/reply/${file_of_${id}} target)
    string(JSON type GET "${target}" type)
    string(JSON folder GET "${target}" paths source)
    set(type_of_${id} ${type})
    set(folder_of_${id} ${folder})
    string(JSON dependencies ERROR_VARIABLE none GET "${target}" dependencies)
    if(none)
        continue()
    endif()
    string(JSON count LENGTH "${dependencies}")
    math(EXPR last "${count} - 1")
    foreach(k RANGE ${last})
        string(JSON dependency GET "${dependencies}" ${k} id)
        list(APPEND pending ${dependency})
    endforeach()
endwhile()

set(names)
set(wrong)
foreach(id IN LISTS built)
    list(APPEND names ${name_of_${id}})
    if(folder_of_${id} MATCHES "^(tests|bench)(/|$)")
        list(APPEND wrong "${name_of_${id}} (${type_of_${id}} in ${folder_of_${id}})")
    endif()
endforeach()
if(wrong)
    message(FATAL_ERROR "hue13_program builds what only the tests or the benchmarks need: ${wrong}")
endif()
foreach(needed hue13 hue13_window hue13_quantise_module palconv hue13_data)
    if(NOT needed IN_LIST names)
        message(FATAL_ERROR "hue13_program does not build ${needed}; it builds ${names}")
    endif()
endforeach()

# The Makefile's run builds that target, and nothing builds everything before it.
execute_process(COMMAND make -n -C ${SOURCE} run BUILD=${build} JOBS=3
    OUTPUT_VARIABLE planned ERROR_VARIABLE make_errors RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "make -n run failed:\n${make_errors}")
endif()
string(FIND "${planned}" "cmake --build ${build} -j 3 --target hue13_program" runs_target)
if(runs_target EQUAL -1)
    message(FATAL_ERROR "make run does not build hue13_program:\n${planned}")
endif()
string(REGEX MATCH "cmake --build ${build} -j 3[ \t]*\n" builds_all "${planned}")
if(builds_all)
    message(FATAL_ERROR "make run builds everything:\n${planned}")
endif()
file(REMOVE_RECURSE ${WORK})
message(STATUS "hue13_program builds ${names}")
