# One place for the flags every Quorvel target gets: warnings, the
# sanitizers when QUORVEL_SANITIZE is on, ThreadSanitizer when QUORVEL_TSAN
# is, and plain C++ in place of every processor-specific path
# (platform/simd.h) when QUORVEL_PORTABLE is on.
option(QUORVEL_PORTABLE "Build plain C++ in place of SSE2 and other processor-specific code" OFF)
option(QUORVEL_TSAN "Build with ThreadSanitizer (not with QUORVEL_SANITIZE)" OFF)
if(QUORVEL_TSAN AND QUORVEL_SANITIZE)
  message(FATAL_ERROR "QUORVEL_TSAN and QUORVEL_SANITIZE cannot be on together")
endif()

function(quorvel_apply_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(QUORVEL_PORTABLE)
    target_compile_definitions(${target} PRIVATE QUORVEL_PORTABLE)
  endif()
  if(QUORVEL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(QUORVEL_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(QUORVEL_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
endfunction()
