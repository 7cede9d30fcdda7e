# The game executable that the installer embeds: GLOAMRIFT_GAME_EXE when given, otherwise
# the stand-in game from tools/generators/game padded to the real game's size. The size figures that
# the installer shows and records are derived here, at configure time.
set(GLOAMRIFT_GAME_EXE "" CACHE FILEPATH "Game executable to embed; empty builds the stand-in game")
set(GLOAMRIFT_STANDIN_GAME_LENGTH 130242048)
set(GLOAMRIFT_PAYLOAD_FILE "${GLOAMRIFT_OUT_DIR}/payload/Gloamrift.exe")
# Its CRC-32C, four bytes little-endian, made by tools/generators/game after the game itself.
set(GLOAMRIFT_PAYLOAD_CHECKSUM_FILE "${CMAKE_BINARY_DIR}/payload/Gloamrift.exe.crc32c")

if(GLOAMRIFT_GAME_EXE)
  if(NOT EXISTS "${GLOAMRIFT_GAME_EXE}" OR IS_DIRECTORY "${GLOAMRIFT_GAME_EXE}")
    message(FATAL_ERROR "GLOAMRIFT_GAME_EXE: no such file: ${GLOAMRIFT_GAME_EXE}")
  endif()
  file(READ "${GLOAMRIFT_GAME_EXE}" game_magic LIMIT 2 HEX)
  if(NOT game_magic STREQUAL "4d5a")
    message(FATAL_ERROR "GLOAMRIFT_GAME_EXE: ${GLOAMRIFT_GAME_EXE} is not a Windows executable (it does not begin with \"MZ\")")
  endif()
  file(SIZE "${GLOAMRIFT_GAME_EXE}" GLOAMRIFT_PAYLOAD_LENGTH)
else()
  set(GLOAMRIFT_PAYLOAD_LENGTH ${GLOAMRIFT_STANDIN_GAME_LENGTH})
endif()

# Mebibytes rounded to one decimal, and whole kibibytes plus 20000.
math(EXPR size_tenths "(${GLOAMRIFT_PAYLOAD_LENGTH} * 10 + 524288) / 1048576")
math(EXPR size_whole "${size_tenths} / 10")
math(EXPR size_fraction "${size_tenths} % 10")
set(GLOAMRIFT_SIZE_MB "${size_whole}.${size_fraction}")
math(EXPR GLOAMRIFT_ESTIMATED_SIZE_KIB "${GLOAMRIFT_PAYLOAD_LENGTH} / 1024 + 20000")
message(STATUS "Payload: ${GLOAMRIFT_PAYLOAD_LENGTH} bytes, shown as ${GLOAMRIFT_SIZE_MB} MB, estimated ${GLOAMRIFT_ESTIMATED_SIZE_KIB} KiB")
