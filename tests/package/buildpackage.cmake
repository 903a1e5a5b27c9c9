# Makes the package of the build with cpack into OUT and unpacks it into
# OUT/root, as dpkg would install it under /.
#   cmake -DBUILD_DIR=... -DCPACK=... -DOUT=... -DDPKG_DEB=... -P buildpackage.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(
  COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
  RESULT_VARIABLE packed
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "cpack failed (${packed}):\n${log}")
endif()
file(GLOB packages "${OUT}/*.deb")
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found: ${packages}")
endif()
execute_process(COMMAND "${DPKG_DEB}" -x ${packages} "${OUT}/root" RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed: ${unpacked}")
endif()
