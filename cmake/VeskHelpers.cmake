# One-line helpers so that every library, test, benchmark and fuzz target of the
# project is declared the same way and gets the same environment.

# What the sanitizers are told in every test and replay program of a
# VESK_SANITIZE build: stop at the first report, and look for leaks when the
# program ends. Nothing is suppressed: no library the tests reach (Qt and its
# plugins, fontconfig, OpenAL Soft, libsndfile, libarchive) leaves a leak.
set(VESK_SANITIZER_ENV "")
if(VESK_SANITIZE)
  set(VESK_SANITIZER_ENV
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()

# vesk_add_library(name DEPS dep... SOURCES file...)
function(vesk_add_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# vesk_add_test(name SOURCES file... DEPS dep... [GUI])
# GUI tests run under the offscreen platform; every test gets a private HOME and
# temporary folder (made by the test main) so that nothing touches the real
# user's files, and LANG is cleared on purpose: CI may run without a locale.
function(vesk_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_GUI)
    set(main ${PROJECT_SOURCE_DIR}/tests/support/main_gui.cpp)
  else()
    set(main ${PROJECT_SOURCE_DIR}/tests/support/main_core.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES} ${main})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vesk_testsupport GTest::gtest GTest::gmock)
  set(scratch "${CMAKE_CURRENT_BINARY_DIR}/${name}.home")
  add_test(NAME ${name} COMMAND ${name})
  set(env
    "QT_QPA_PLATFORM=offscreen"
    "HOME=${scratch}"
    "TMPDIR=${scratch}/tmp"
    "XDG_RUNTIME_DIR=${scratch}/run"
    "ALSOFT_CONF=${PROJECT_SOURCE_DIR}/tests/support/alsoft-null.conf"
    "LANG="
    "LC_ALL="
    ${VESK_SANITIZER_ENV})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${env}"
    TIMEOUT 600)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
  endif()
endfunction()

# vesk_add_benchmark(name SOURCES file... DEPS dep...)
function(vesk_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# vesk_add_fuzzer(name SOURCES file... DEPS dep... [SEEDS dir...])
# With VESK_FUZZ on (clang), a libFuzzer binary with ASan and UBSan, and a file
# name.seeds beside it that lists its seed folders for scripts/fuzz-all.sh.
# Otherwise a replay program that feeds every seed file to the same entry
# point, run by ctest, so the harness keeps compiling and the seeds (crashing
# inputs found before among them) keep passing in every build.
function(vesk_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;SEEDS" ${ARGN})
  if(VESK_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    list(JOIN ARG_SEEDS "\n" seedLines)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.seeds "${seedLines}\n")
  elseif(VESK_BUILD_TESTS)
    add_executable(${name}_replay ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${ARG_DEPS})
    add_test(NAME ${name}_replay COMMAND ${name}_replay ${ARG_SEEDS})
    set_tests_properties(${name}_replay PROPERTIES
      ENVIRONMENT "LANG=;LC_ALL=;QT_QPA_PLATFORM=offscreen;${VESK_SANITIZER_ENV}"
      TIMEOUT 600)
  endif()
endfunction()
