# The folder a librarian receives, gathered from the build's bin folder: the two programs, the
# DLLs they load and, through them, the DLLs those load (read from the import tables), Qt's
# plugins with their own DLLs, and the resources folder; nothing for the tests and nothing that
# nothing loads. Run as a script:
#   cmake -DBIN=... -DSTAGE=... -DOBJDUMP=x86_64-w64-mingw32-objdump -P WindowsStage.cmake
# STAGE is emptied first; the files copied are listed in STAGE/../<name of STAGE>.files.
cmake_minimum_required(VERSION 3.25)
foreach(setting BIN STAGE OBJDUMP)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "WindowsStage.cmake needs -D${setting}=")
  endif()
endforeach()

# Loaded by name (their import tables are read too): the programs, and the plugins Qt loads at
# run time: the windows platform and its native style.
set(roots ledvora.exe ledvora-cli.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll)

# The DLLs beside the programs, by lower-case name: Windows matches names without case.
file(GLOB candidates RELATIVE ${BIN} ${BIN}/*.dll)
foreach(name ${candidates})
  string(TOLOWER "${name}" lower)
  set(beside_${lower} ${name})
endforeach()

set(shipped)
set(system)
set(queue ${roots})
while(queue)
  list(POP_FRONT queue file)
  if(file IN_LIST shipped)
    continue()
  endif()
  if(NOT EXISTS ${BIN}/${file})
    message(FATAL_ERROR "${BIN}/${file} is missing: build the Windows programs first")
  endif()
  list(APPEND shipped ${file})
  execute_process(COMMAND ${OBJDUMP} -p ${BIN}/${file}
    OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${BIN}/${file}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
  foreach(import ${imports})
    string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" lower)
    if(DEFINED beside_${lower})
      list(APPEND queue ${beside_${lower}})
    else()
      # Not built here: Windows' own (KERNEL32, USER32, the C runtime's api-ms-win-* sets...).
      list(APPEND system ${dll})
    endif()
  endforeach()
endwhile()

file(REMOVE_RECURSE ${STAGE})
foreach(file ${shipped})
  get_filename_component(folder ${file} DIRECTORY)
  file(COPY ${BIN}/${file} DESTINATION ${STAGE}/${folder})
endforeach()
# The resources folder: the fonts and help files; a build file an older build copied there stays out.
file(GLOB resources RELATIVE ${BIN} ${BIN}/resources/*)
list(FILTER resources EXCLUDE REGEX "/CMakeLists\\.txt$")
foreach(file ${resources})
  file(COPY ${BIN}/${file} DESTINATION ${STAGE}/resources)
endforeach()
list(APPEND shipped ${resources})

list(SORT shipped CASE INSENSITIVE)
list(REMOVE_DUPLICATES system)
list(SORT system CASE INSENSITIVE)
list(JOIN shipped "\n" listing)
file(WRITE ${STAGE}.files "${listing}\n")
list(JOIN system ", " system_text)
list(LENGTH shipped count)
message(STATUS "${count} files in ${STAGE}; from Windows itself: ${system_text}")
