# Shared part of the cross toolchains: Unicode Windows programs built with mingw-w64 (posix thread
# model), static runtime; programs and tests run under Wine through cmake/wine-run.sh.
# The including file sets PAGORA_ARCH (i686 or x86_64) first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

set(TRIPLE ${PAGORA_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER   ${TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TRIPLE}-windres)
set(CMAKE_AR           /usr/bin/${TRIPLE}-ar     CACHE FILEPATH "")
set(CMAKE_RANLIB       /usr/bin/${TRIPLE}-ranlib CACHE FILEPATH "")

# The cross-built static third-party libraries of this architecture (tools/build-deps.sh).
if(NOT DEPS_PREFIX)
  if(DEFINED ENV{DEPS_PREFIX})
    set(DEPS_PREFIX $ENV{DEPS_PREFIX})
  else()
    set(DEPS_PREFIX $ENV{HOME}/.cache/pagora/deps-${PAGORA_ARCH})
  endif()
endif()
set(DEPS_PREFIX ${DEPS_PREFIX} CACHE PATH "prefix of the cross-built static libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEPS_PREFIX PAGORA_ARCH)

set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLE} ${DEPS_PREFIX})
set(CMAKE_PREFIX_PATH ${DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_C_FLAGS_INIT   "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
set(CMAKE_CXX_FLAGS_INIT "-DUNICODE -D_UNICODE -D_WIN32_WINNT=0x0601 -DWINVER=0x0601")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_RC_FLAGS_INIT "-DUNICODE -D_UNICODE")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${PAGORA_ARCH})
