# The browser build (emcmake): the same engine, game and SDL platform as the
# desktop, with the two web twins (SVG drawing, font lookup) and the web main.
# Libraries come from tools/web/deps.sh (WHISKERDOM_WEB_DEPS), the page from
# src/platform/web/site; the result is a folder any static web host serves.

set(WEB_DEPS "${WHISKERDOM_WEB_DEPS}" CACHE PATH "WebAssembly libraries built by tools/web/deps.sh")
if(NOT EXISTS "${WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in '${WEB_DEPS}': run tools/web/deps.sh first")
endif()
set(WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Folder the page is built into")

# Header-only libraries come from the desktop's Debian packages.
foreach(lib nlohmann tweeny)
  find_path(WEB_${lib}_DIR ${lib} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  file(COPY "${WEB_${lib}_DIR}/${lib}" DESTINATION "${CMAKE_BINARY_DIR}/host-headers")
endforeach()
find_path(WEB_FONT_DIR Quicksand-Medium.ttf PATHS /usr/share/fonts/truetype/quicksand NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

file(GLOB_RECURSE WK_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
# The balance tool runs the game in child processes: desktop only.
list(FILTER WK_CORE_SOURCES EXCLUDE REGEX "/src/(platform|app|balance)/")
file(GLOB WK_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
list(FILTER WK_SDL_SOURCES EXCLUDE REGEX "/(SvgRaster|FontFiles)\\.cpp$")
file(GLOB WK_WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
file(GLOB WK_PAGE_JS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/js/*.js)
list(SORT WK_PAGE_JS)

add_executable(whiskerdom ${WK_CORE_SOURCES} ${WK_SDL_SOURCES} ${WK_WEB_SOURCES} ${CMAKE_SOURCE_DIR}/src/app/ScriptRun.cpp)
set_target_properties(whiskerdom PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${WEB_SITE}" SUFFIX ".js")
target_include_directories(whiskerdom PRIVATE ${CMAKE_SOURCE_DIR}/src)
# The compiler's libc++ keeps coroutines under experimental/: a shim header.
target_include_directories(whiskerdom SYSTEM BEFORE PRIVATE
  ${CMAKE_SOURCE_DIR}/src/platform/web/compat
  ${CMAKE_BINARY_DIR}/host-headers
  ${WEB_DEPS}/include ${WEB_DEPS}/include/SDL2)
target_compile_definitions(whiskerdom PRIVATE
  WHISKERDOM_SOURCE_CONTENT_DIR="/content"
  WHISKERDOM_VERSION="${PROJECT_VERSION}")
target_compile_options(whiskerdom PRIVATE -fwasm-exceptions -Wno-deprecated-experimental-coroutine)

# Repeated flags as SHELL: groups, which CMake does not fold together.
set(WK_PRE_JS "")
foreach(js ${WK_PAGE_JS})
  list(APPEND WK_PRE_JS "SHELL:--pre-js ${js}")
endforeach()
file(GLOB WK_JS_LIBRARY_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/library/*.js)
set(WK_JS_LIBRARIES "")
foreach(js ${WK_JS_LIBRARY_FILES})
  list(APPEND WK_JS_LIBRARIES "SHELL:--js-library ${js}")
endforeach()
# Linked by path: -lSDL2_mixer and friends would ask for emscripten's
# downloading ports instead.
target_link_libraries(whiskerdom PRIVATE
  ${WEB_DEPS}/lib/libSDL2_mixer.a ${WEB_DEPS}/lib/libSDL2_image.a ${WEB_DEPS}/lib/libSDL2_ttf.a
  ${WEB_DEPS}/lib/libfreetype.a ${WEB_DEPS}/lib/libSDL2.a ${WEB_DEPS}/lib/libfmt.a)
target_link_options(whiskerdom PRIVATE
  -fwasm-exceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=134217728
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=whiskerdom_sdl_audio_helpers
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${WEB_FONT_DIR}/Quicksand-Medium.ttf@/fonts/Quicksand-Medium.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/Quicksand-Bold.ttf@/fonts/Quicksand-Bold.ttf"
  ${WK_JS_LIBRARIES}
  ${WK_PRE_JS})
set_property(TARGET whiskerdom APPEND PROPERTY LINK_DEPENDS ${WK_PAGE_JS} ${WK_JS_LIBRARY_FILES})

# The page around it: copied, then stamped with this build's file list for
# the offline cache.
file(GLOB WK_SITE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/site/*)
add_custom_command(TARGET whiskerdom POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${WK_SITE_FILES} "${WEB_SITE}"
  COMMAND ${CMAKE_COMMAND} -DSITE=${WEB_SITE} -P ${CMAKE_SOURCE_DIR}/cmake/WebStamp.cmake
  VERBATIM)
