# Runs the game headless for 120 frames and checks the PNG it writes.
file(REMOVE ${OUT})
execute_process(COMMAND ${JELLYBOX} --headless --frames 120 --screenshot ${OUT} --data-dir ${OUT}.data
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "jellybox exited with ${rc}")
endif()
file(READ ${OUT} header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 magic)
string(SUBSTRING "${header}" 32 16 size)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG: ${magic}")
endif()
# IHDR width 750 (0x2ee) and height 1334 (0x536).
if(NOT size STREQUAL "000002ee00000536")
  message(FATAL_ERROR "unexpected size field ${size}")
endif()
