# The same sources as 64-bit Windows programs: the test build on machines whose kernel runs no
# 32-bit code (tools/test.sh chooses it; see README).
set(PAGORA_ARCH x86_64)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-common.cmake)
