# Warnings and the Windows target settings, given to every target of the
# project through the interface library ut_options. Sanitizers apply to the
# whole tree (GoogleTest included), so they are set directory-wide.
add_library(ut_options INTERFACE)
target_compile_options(ut_options INTERFACE -Wall -Wextra -Wpedantic)

if(WIN32)
  # Windows 6.0 and later, wide functions only.
  target_compile_definitions(ut_options INTERFACE
    UNICODE _UNICODE WINVER=0x0600 _WIN32_WINNT=0x0600 WIN32_LEAN_AND_MEAN NOMINMAX)
  # No MinGW runtime DLL beside the exe; ASLR and DEP on; aware of terminal
  # servers (no compatibility shims for remote sessions).
  target_link_options(ut_options INTERFACE
    -static -static-libgcc -static-libstdc++
    -Wl,--dynamicbase -Wl,--nxcompat -Wl,--tsaware
    -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0
    -Wl,--major-os-version,6 -Wl,--minor-os-version,0)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(ut_options INTERFACE -Wl,--high-entropy-va)
  endif()
  # Built for size, with every variable in a section of its own too.
  set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
  set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")
  target_compile_options(ut_options INTERFACE -fdata-sections)
endif()

# Every function in a section of its own, so that the linker drops each one
# that nothing uses; the link map then lists them (the check of the program
# for test support reads it).
target_compile_options(ut_options INTERFACE -ffunction-sections)
target_link_options(ut_options INTERFACE -Wl,--gc-sections)

if(NOT WIN32)
  # The hardening Debian builds its programs with: checked buffer functions
  # (glibc needs optimisation for them, and the sanitizers bring their own
  # checks), a stack protector, and relocations made read-only at start-up.
  if(NOT UT_SANITIZE)
    target_compile_definitions(ut_options INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  target_compile_options(ut_options INTERFACE -fstack-protector-strong)
  target_link_options(ut_options INTERFACE LINKER:-z,relro,-z,now)
endif()

if(UT_SANITIZE)
  add_compile_options(-fsanitize=${UT_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${UT_SANITIZE})
endif()
