# Installs the icon component into an empty prefix and checks that every size
# lands in the desktop's icon theme as vesk.png, byte for byte the file the
# build rendered, and that nothing else comes with it.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DDATADIR=share -DICON_DIR=... -DSIZES=16,24,... -P installedicons.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --component icons --prefix "${PREFIX}"
  RESULT_VARIABLE installed
  OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${installed}")
endif()

string(REPLACE "," ";" sizes "${SIZES}")
set(expected)
foreach(size IN LISTS sizes)
  set(file "${DATADIR}/icons/hicolor/${size}x${size}/apps/vesk.png")
  list(APPEND expected "${file}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${ICON_DIR}/vesk-${size}.png" "${PREFIX}/${file}"
    RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${PREFIX}/${file} is missing or not the rendered vesk-${size}.png")
  endif()
endforeach()

file(GLOB_RECURSE found RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "installed ${found}, expected ${expected}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
