# Sanitized builds, both off by default:
#   LUMIVOX_SANITIZE  every target with AddressSanitizer and UndefinedBehaviorSanitizer
#                     (gcc or clang), for running the test suite
#   LUMIVOX_FUZZ      the same with clang, plus the libFuzzer targets under fuzz/
# Any report ends the program: a finding must fail the run, not scroll by.
option(LUMIVOX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(LUMIVOX_FUZZ "Build the libFuzzer targets under fuzz/ (clang only)" OFF)

if(LUMIVOX_SANITIZE OR LUMIVOX_FUZZ)
  set(LUMIVOX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${LUMIVOX_SANITIZER_FLAGS})
  add_link_options(${LUMIVOX_SANITIZER_FLAGS})
endif()

if(LUMIVOX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "LUMIVOX_FUZZ needs clang (libFuzzer): configure with CXX=clang++")
  endif()
  # Coverage feedback for the code under test; the targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
