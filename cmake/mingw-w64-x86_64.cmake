# Cross-compiles the Windows build with Debian's mingw-w64 (POSIX thread model, so
# std::thread and friends work). Tests run through Wine as the crosscompiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEPHIC_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEPHIC_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEPHIC_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEPHIC_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEPHIC_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(ZEPHIC_WINE NAMES wine wine64)
if(ZEPHIC_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEPHIC_WINE})
endif()
