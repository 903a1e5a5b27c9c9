# The package in OUT holds exactly the programs, the desktop entry, the icons
# and the software centres' description, owned by root with the modes of
# installed files; it carries the project's version, and its dependencies
# name the libraries the programs are linked against.
#   cmake -DOUT=... -DDPKG_DEB=... -DVERSION=0.1.0 -DSIZES=16,24,... -P packagecontents.cmake
file(GLOB package "${OUT}/*.deb")

function(field name out)
  execute_process(COMMAND "${DPKG_DEB}" --field ${package} ${name}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-deb --field ${package} ${name} failed")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

field(Package name)
field(Version version)
field(Architecture architecture)
field(Depends depends)
if(NOT name STREQUAL "vesk" OR NOT version STREQUAL VERSION)
  message(FATAL_ERROR "the package is ${name} ${version}, expected vesk ${VERSION}")
endif()
get_filename_component(file_name ${package} NAME)
if(NOT file_name STREQUAL "vesk_${VERSION}_${architecture}.deb")
  message(FATAL_ERROR "the package file is named ${file_name}")
endif()
# What the programs are linked against, as dpkg-shlibdeps names it.
foreach(library libc6 libstdc\\+\\+6 libqt6core6 libqt6gui6 libqt6widgets6 libarchive13 libopenal1 libsndfile1)
  if(NOT depends MATCHES "(^|, )${library}( |,|$)")
    message(FATAL_ERROR "Depends names no ${library}: ${depends}")
  endif()
endforeach()

# Every file with its mode and owner; folders are left out.
set(expected
  "-rwxr-xr-x root/root ./usr/bin/vesk"
  "-rwxr-xr-x root/root ./usr/bin/vskfcvt"
  "-rw-r--r-- root/root ./usr/share/applications/vesk.desktop"
  "-rw-r--r-- root/root ./usr/share/metainfo/io.github.vesk.metainfo.xml")
string(REPLACE "," ";" sizes "${SIZES}")
foreach(size IN LISTS sizes)
  list(APPEND expected "-rw-r--r-- root/root ./usr/share/icons/hicolor/${size}x${size}/apps/vesk.png")
endforeach()

execute_process(COMMAND "${DPKG_DEB}" --contents ${package} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dpkg-deb --contents failed")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
  # mode owner size date time path
  if(line MATCHES "^(-[^ ]+) +([^ ]+) +[0-9]+ +[^ ]+ +[^ ]+ +(.+)$")
    list(APPEND found "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3}")
  elseif(NOT line MATCHES "^d" AND NOT line STREQUAL "")
    message(FATAL_ERROR "the package holds what is neither a file nor a folder: ${line}")
  endif()
endforeach()
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  string(REPLACE ";" "\n  " found "${found}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "the package holds\n  ${found}\nexpected\n  ${expected}")
endif()
