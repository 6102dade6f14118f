# The programs as shipped: 32-bit Windows.
set(PAGORA_ARCH i686)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-common.cmake)
