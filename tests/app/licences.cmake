# Every library the game executable links appears in the open-source licences it shows, and so do
# the parts that come in without their own entry in the link (header-only and static libraries,
# the text stack under the font library, the fonts).
execute_process(COMMAND readelf -d ${JELLYBOX} RESULT_VARIABLE rc OUTPUT_VARIABLE dynamic)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -d ${JELLYBOX} failed")
endif()
file(READ "${LICENCES}" text)
# Library file name (up to ".so") -> the name its entry carries.
set(names
  "libSDL2-2.0|SDL2 (Simple DirectMedia Layer)" "libSDL2_image-2.0|SDL2_image" "libSDL2_ttf-2.0|SDL2_ttf"
  "libSDL2_mixer-2.0|SDL2_mixer" "libbox2d|Box2D" "libsqlite3|SQLite" "libcurl|libcurl"
  "libcrypto|OpenSSL" "libssl|OpenSSL" "libzip|libzip" "libfontconfig|Fontconfig" "libstb|stb"
  "libcpp-httplib|cpp-httplib" "libhiredis|hiredis" "libwebsockets|libwebsockets" "libcap|libcap"
  "libstdc++|GCC runtime libraries" "libgcc_s|GCC runtime libraries" "libc|GNU C Library"
  "libm|GNU C Library")
string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
set(missing "")
foreach(entry ${needed})
  string(REGEX REPLACE "Shared library: \\[([^]]+)\\.so.*\\]" "\\1" lib "${entry}")
  # The sanitizer build's runtimes are never shipped.
  if(lib MATCHES "^lib(a|ub|l|t)san$")
    continue()
  endif()
  set(found "")
  foreach(pair ${names})
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 file)
    list(GET pair 1 name)
    if(lib STREQUAL file)
      set(found "${name}")
    endif()
  endforeach()
  if(found STREQUAL "")
    list(APPEND missing "${lib} (not known to this test: add it to the licences and here)")
  else()
    string(FIND "${text}" "<b>${found}" at)
    if(at EQUAL -1)
      list(APPEND missing "${lib} (entry \"${found}\")")
    endif()
  endif()
endforeach()
foreach(name "nlohmann-json" "Dear ImGui" "FreeType" "HarfBuzz" "M+ FONTS" "VL Gothic")
  string(FIND "${text}" "<b>${name}" at)
  if(at EQUAL -1)
    list(APPEND missing "${name}")
  endif()
endforeach()
list(LENGTH needed count)
if(count LESS 5)
  message(FATAL_ERROR "readelf found only ${count} linked libraries in ${JELLYBOX}")
endif()
if(missing)
  string(REPLACE ";" "\n  " missing "${missing}")
  message(FATAL_ERROR "${LICENCES} lacks:\n  ${missing}")
endif()
