# One place for the warnings every target of ours is built with.
add_library(marvolane_strictness INTERFACE)
target_compile_options(marvolane_strictness INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
if(MARVOLANE_WERROR)
  target_compile_options(marvolane_strictness INTERFACE -Werror)
endif()
target_compile_definitions(marvolane_strictness INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)

# AddressSanitizer (with its leak checker) and UndefinedBehaviorSanitizer on every target
# of ours. Undefined behaviour stops the program at its first report instead of printing
# and going on, so that a test cannot pass over it.
if(MARVOLANE_SANITIZE)
  set(marvolane_sanitizers -fsanitize=address,undefined)
  target_compile_options(marvolane_strictness INTERFACE
    ${marvolane_sanitizers} -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(marvolane_strictness INTERFACE ${marvolane_sanitizers})
endif()
