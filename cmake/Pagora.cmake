# Helpers shared by the folders of the build.

# pagora_library(<name> [DEPS <targets...>])
# A static library of every .cpp in the calling folder (a folder with no sources yet gives an
# interface library, so its users link the same way either way).
function(pagora_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# pagora_test_code(<target>)
# Test code is compiled with light optimisation in every build: the code under test keeps the
# build's own flags in its libraries, and optimising the test sources fully doubled what they cost
# to compile. A test program and the libraries whose precompiled header it shares must agree.
#
# A batch includes its sources, so the compiler takes a test fixture a source keeps in its unnamed
# namespace for one declared in a header, which every file including the header would see as a
# type of its own (-Wsubobject-linkage). Each batched source is in one translation unit only, so
# that warning says nothing there, and only that one is turned off.
function(pagora_test_code target)
  target_compile_options(${target} PRIVATE -Og)
  get_target_property(batched ${target} UNITY_BUILD)
  if(batched)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# The bound of every wait of a test on a program or a window, in seconds (kHangMs in
# tests/HangBound.h): one that only a hang reaches. A test's time limit is a multiple of it.
set(PAGORA_HANG_SECONDS 300)

# pagora_time_limit(<n> <tests...>)
# The tests' time limit: n hang bounds, n at least 2. A wait that reaches its bound fails its case
# and says what it waited for; a limit holds what the cases take together on a machine busy on
# every core under the emulator, and a hang bound more, so that message comes before CTest ends
# the program. Only a hang that no wait bounds reaches a limit.
function(pagora_time_limit hangs)
  if(hangs LESS 2)
    message(FATAL_ERROR "a time limit of ${hangs} hang bounds leaves a wait that reaches its bound "
                        "no time to say what it waited for: ${ARGN}")
  endif()
  math(EXPR seconds "${hangs} * ${PAGORA_HANG_SECONDS}")
  set_tests_properties(${ARGN} PROPERTIES TIMEOUT ${seconds})
endfunction()

# pagora_test(<name> SOURCES <files...> [LIBS <targets...>] [GUI] [HANG_BOUNDS <n>] [CASES <filters...>])
# A GoogleTest console program run under Wine by CTest, with a time limit of n hang bounds
# (pagora_time_limit; default 2, for a program whose cases take at most a hang bound together).
# GUI tests get the label "gui" and a display of their own (the resource "display", which
# tools/ctest.sh provides): keyboard focus and the foreground window are shared by every program
# on a display. With CASES the program runs once per GoogleTest filter, as the tests
# <name>/<filter>, each with the whole time limit: a program whose cases take long together then
# runs in parts that each stay within it.
function(pagora_test name)
  cmake_parse_arguments(ARG "GUI" "HANG_BOUNDS" "SOURCES;LIBS;CASES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest_main)
  pagora_test_code(${name})
  target_precompile_headers(${name} REUSE_FROM test_support)
  set(tests)
  if(ARG_CASES)
    foreach(filter ${ARG_CASES})
      add_test(NAME ${name}/${filter} COMMAND ${name} --gtest_filter=${filter})
      list(APPEND tests ${name}/${filter})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set(tests ${name})
  endif()
  if(NOT ARG_HANG_BOUNDS)
    set(ARG_HANG_BOUNDS 2)
  endif()
  pagora_time_limit(${ARG_HANG_BOUNDS} ${tests})
  if(ARG_GUI)
    set_tests_properties(${tests} PROPERTIES LABELS gui RESOURCE_GROUPS display:1)
  endif()
endfunction()

# pagora_windows_path(<var> <unix path>): the path as Wine's Z: drive shows it.
function(pagora_windows_path var path)
  string(REPLACE "/" "\\\\" p "${path}")
  set(${var} "Z:${p}" PARENT_SCOPE)
endfunction()

# pagora_large_address_aware(<target>)
# A 32-bit program that says it holds no address in a signed number gets the upper 2 GB too (on
# 64-bit Windows 4 GB in all); photo books need that room. 64-bit programs have it anyway.
function(pagora_large_address_aware target)
  if(PAGORA_ARCH STREQUAL "i686")
    target_link_options(${target} PRIVATE -Wl,--large-address-aware)
  endif()
endfunction()

# pagora_program(<target>)
# A program as it ships: only the sections its code reaches, large-address aware, and without
# symbols and debug information, which go to <target>.debug in the target's build folder (the
# program names that file, so a debugger beside it finds them). Call it before any other
# POST_BUILD step of the target, so copies of the program are of the shipped file.
function(pagora_program target)
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
  pagora_large_address_aware(${target})
  set(debug ${CMAKE_CURRENT_BINARY_DIR}/${target}.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> ${debug}
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

# pagora_delay_loaded(<library>...)
# For each system library, a target <library>_delayed to link in its place: the program then loads
# the library when it first calls one of its functions, not before its entry point. Meant for the
# libraries a start does not use (each one loaded costs the start its mapping and its own imports).
# The delay-import library is made when the build is configured, from the toolchain's import
# library (cmake/make-delay-import.sh). The helper that loads the library is the toolchain's
# (libmingwex); the import hooks see each library it loads (CAPIHook.cpp). A library that does not
# load, or lacks a function, is told to the user and its functions answered by stand-ins
# (controls/DelayLoadFailure.cpp, which names what each library serves).
function(pagora_delay_loaded)
  if(PAGORA_ARCH STREQUAL "i686")
    set(machine -m i386 --kill-at)
  else()
    set(machine -m i386:x86-64)
  endif()
  set(dir ${CMAKE_BINARY_DIR}/delay-import)
  file(MAKE_DIRECTORY ${dir})
  foreach(library ${ARGN})
    find_library(implib_${library} NAMES lib${library}.a REQUIRED NO_CACHE)
    set(archive ${dir}/lib${library}_delayed.a)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/cmake/make-delay-import.sh ${CMAKE_NM} ${CMAKE_DLLTOOL}
                            ${CMAKE_OBJCOPY} ${CMAKE_AR} ${implib_${library}} ${library}.dll ${archive}
                            ${machine}
                    COMMAND_ERROR_IS_FATAL ANY)
    add_library(${library}_delayed STATIC IMPORTED GLOBAL)
    set_target_properties(${library}_delayed PROPERTIES IMPORTED_LOCATION ${archive})
  endforeach()
endfunction()
