# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (GCC with POSIX threads, which
# std::thread needs). Used for KVOR itself and for the Qt that `scripts/kvor windows` builds.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KVOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KVOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KVOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KVOR_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KVOR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under Wine when a build step or a test needs them.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
