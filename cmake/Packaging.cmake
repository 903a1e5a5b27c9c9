# `cpack -G DEB` in the build folder makes a Debian package of everything the
# install rules put in place: the two programs, the desktop entry, the icons
# and the software centres' description. Its dependencies are what
# dpkg-shlibdeps finds the programs linked against, so they follow the
# libraries of the machine that built it.

set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VENDOR "vesk developers")
set(CPACK_PACKAGE_CONTACT "vesk developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of BMS rhythm-game charts with a preview player")
set(CPACK_PACKAGE_DESCRIPTION "vesk keeps one catalogue of BMS rhythm-game charts from folders and
archives (LZH, ZIP, CAB, RAR, self-extracting EXE): it reads every chart's
header, files the charts into a folder tree of your own, finds them by a
word, keeps a stack of picks, and plays a chart's keysounds in time with
its tempo changes.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The build keeps its debugging information; the package does not need it.
set(CPACK_STRIP_FILES TRUE)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's texts are Japanese; without a Japanese font they show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-noto-cjk)

include(CPack)
