# Cross-building for 64-bit Windows with Debian's mingw-w64 (POSIX thread
# model, so that std::thread and std::mutex are there). FOLIANTH_WINDOWS_PREFIX
# is where the dependencies were installed for Windows
# (scripts/build-windows.sh builds them there).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw}-windres)

if(NOT FOLIANTH_WINDOWS_PREFIX AND DEFINED ENV{FOLIANTH_WINDOWS_PREFIX})
  set(FOLIANTH_WINDOWS_PREFIX $ENV{FOLIANTH_WINDOWS_PREFIX})
endif()
# FOLIANTH_WINDOWS_QT_PREFIX, where Qt was installed for Windows, for the
# window (scripts/build-windows-app.sh builds it there).
# try_compile projects see the cache variables only when they are passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FOLIANTH_WINDOWS_PREFIX FOLIANTH_WINDOWS_QT_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw} ${FOLIANTH_WINDOWS_PREFIX} ${FOLIANTH_WINDOWS_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the Windows libraries only.
if(FOLIANTH_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${FOLIANTH_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# One file to ship: the C and C++ runtimes and the thread library are linked
# in, so that the programs need no DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests and test discovery run the programs under wine, through a script
# that runs a program again when wine failed to start it.
find_program(FOLIANTH_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(FOLIANTH_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh ${FOLIANTH_WINE})
endif()
