# One place for the warnings every target of ours is built with.
add_library(marvolane_strictness INTERFACE)
target_compile_options(marvolane_strictness INTERFACE
  -Wall -Wextra -Wpedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
if(MARVOLANE_WERROR)
  target_compile_options(marvolane_strictness INTERFACE -Werror)
endif()
target_compile_definitions(marvolane_strictness INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
