# Every target of the project links zv_warnings to get one set of warning flags.
add_library(zv_warnings INTERFACE)
target_compile_options(zv_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
  $<$<BOOL:${ZV_WERROR}>:-Werror>
  # g++ 12 at -O3 reports overlaps inside std::string's own concatenation that cannot happen
  # (GCC bug 105329); the warning says nothing about our code.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
