# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads,
# which Qt needs). TUNSORA_QT_WINDOWS names the Windows Qt prefix; without it
# only the mingw sysroot is searched (as when Qt itself is built).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(tunsora_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tunsora_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tunsora_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${tunsora_triplet}-windres)

set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TUNSORA_QT_WINDOWS)
set(CMAKE_FIND_ROOT_PATH /usr/${tunsora_triplet})
if(TUNSORA_QT_WINDOWS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${TUNSORA_QT_WINDOWS})
  list(APPEND CMAKE_PREFIX_PATH ${TUNSORA_QT_WINDOWS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest runs the test programs through Wine.
find_program(TUNSORA_WINE wine)
if(TUNSORA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TUNSORA_WINE})
endif()
