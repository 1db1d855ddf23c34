# Cross build for ARM Linux with Debian's cross compiler
# (g++-arm-linux-gnueabi) and Debian's armel libraries, unpacked by
# scripts/install-armel-root.sh. Serves both boards:
#
#   cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake
#   cmake -S . -B build-handheld -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake -DGP2X_HANDHELD=ON
#
# Architecture: the handheld's core is an ARM920T (ARMv4T). The compiler
# still builds for ARMv4T, so the system's own code is compiled for it; but
# Debian's armel libraries (libc, libstdc++, SDL, ...) are built for ARMv5TE,
# the oldest architecture they accept, so a program linked with them needs an
# ARMv5TE core. The emulator therefore runs an ARM926 (ARMv5TE), the
# closest core to the handheld that runs these libraries.
#
# Programs of the build (the tests, and the asset tool that draws the game's
# data files at build time) run under qemu-arm with the library root as the
# root of their shared libraries.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_C_COMPILER arm-linux-gnueabi-gcc)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabi)

if(DEFINED ENV{GP2X_ARMEL_ROOT})
  set(GP2X_ARMEL_ROOT "$ENV{GP2X_ARMEL_ROOT}")
else()
  set(GP2X_ARMEL_ROOT /opt/gp2x-armel-root)
endif()
if(NOT EXISTS "${GP2X_ARMEL_ROOT}/.packages")
  message(FATAL_ERROR "No armel library root at ${GP2X_ARMEL_ROOT}: run scripts/install-armel-root.sh")
endif()

# -Wno-psabi: the notes that GCC 7.1 changed how some arguments are passed.
set(CMAKE_C_FLAGS_INIT "-march=armv4t -mtune=arm920t -Wno-psabi -isystem ${GP2X_ARMEL_ROOT}/usr/include")
set(CMAKE_CXX_FLAGS_INIT "${CMAKE_C_FLAGS_INIT}")
# The libraries' own dependencies are found at link time in the same root.
set(_armel_lib "${GP2X_ARMEL_ROOT}/usr/lib/arm-linux-gnueabi")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT
      "-L${_armel_lib} -Wl,-rpath-link,${_armel_lib}:${_armel_lib}/pulseaudio:${GP2X_ARMEL_ROOT}/lib/arm-linux-gnueabi")
endforeach()

# Libraries, headers and packages only from the cross compiler's own root and
# the armel root; programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/arm-linux-gnueabi "${GP2X_ARMEL_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${GP2X_ARMEL_ROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${GP2X_ARMEL_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${GP2X_ARMEL_ROOT}")

find_program(GP2X_QEMU_ARM qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${GP2X_QEMU_ARM};-cpu;arm926;-L;${GP2X_ARMEL_ROOT}")
