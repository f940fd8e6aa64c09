# ZV_SANITIZE: every target of the build is compiled and linked with AddressSanitizer and
# UndefinedBehaviorSanitizer; undefined behaviour stops the program like an address error does.
#
# ZV_SANITIZER_ENV holds the environment (NAME=value items) for running the build's programs:
# LeakSanitizer skips the leaks at exit of the system libraries listed in tests/lsan.supp, so a
# leak in our own code still fails the program. The build runs zv_assetgen with it and CTest
# runs every test with it; the programs that tests start inherit it.
set(ZV_SANITIZER_ENV "")
if(ZV_SANITIZE)
  set(zv_sanitize_flags
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${zv_sanitize_flags})
  add_link_options(${zv_sanitize_flags})
  set(ZV_SANITIZER_ENV
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1")
endif()
