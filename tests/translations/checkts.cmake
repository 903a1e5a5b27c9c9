# Merges the code's texts into a copy of a .ts file and fails on any entry of
# the copy that is unfinished or vanished, naming the texts.
#   cmake -DLUPDATE=... -DSOURCES=src -DTS=vesk_en.ts -DCOPY=merged.ts -P checkts.cmake
configure_file(${TS} ${COPY} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -locations none ${SOURCES} -ts ${COPY}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(failed)
  message(FATAL_ERROR "lupdate failed: ${output}")
endif()
file(READ ${COPY} merged)
# The entities' semicolons would split the texts named below into list items.
string(REPLACE "&amp;" "&" merged "${merged}")
string(REPLACE "&apos;" "'" merged "${merged}")
string(REPLACE "&quot;" "\"" merged "${merged}")
string(REGEX MATCHALL "<source>[^<]*(<byte[^>]*>[^<]*)*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\""
       open "${merged}")
if(open)
  string(REPLACE ";" "\n  " open "${open}")
  message(FATAL_ERROR "${TS} is not up to date with the code; build the target update_translations "
                      "and translate:\n  ${open}")
endif()
string(REGEX MATCHALL "<message>" messages "${merged}")
list(LENGTH messages count)
if(count EQUAL 0)
  message(FATAL_ERROR "${COPY} holds no texts at all")
endif()
message(STATUS "${count} texts, every one translated")
