# The web edition, built by emscripten into the build folder:
#   index.html, velmar.css, *.js      the page (from web/): page.js and its modules
#   velmar.js, velmar.wasm            the program
#   velmar.data                       bessel.dat and the example tests
#   manifest.webmanifest, icon*       what installs the page as an app
#   service-worker.js                 keeps the build for use offline (web/offline.cmake)
# That folder is the whole edition: any static web host serves it as it is.
# tests/web-keys.* is the key check's helper, not part of the edition.

# The same program code as the native build, without the window, the
# scripted backend and its PNG shots, and without the command line, its
# subcommands and their exports, which the page does not offer.
file(GLOB VELMAR_WEB_SOURCES CONFIGURE_DEPENDS
  core/*.cpp platform/*.cpp ui/*.cpp panels/*.cpp files/*.cpp analysis/*.cpp optics/*.cpp photos/*.cpp
  screens/*.cpp app/*.cpp)
list(FILTER VELMAR_WEB_SOURCES EXCLUDE REGEX ".*_main\\.cpp$")
# The page's mask designer and history are the page program's own (below).
list(FILTER VELMAR_WEB_SOURCES EXCLUDE REGEX ".*/web_[a-z]+\\.cpp$")
list(FILTER VELMAR_WEB_SOURCES EXCLUDE REGEX ".*/(backend_sdl2|backend_script|png_write)\\.cpp$")
# The photographs' decoders: the page decodes them in the browser and hands
# the reader their pixels.
list(FILTER VELMAR_WEB_SOURCES EXCLUDE REGEX ".*/photos/(decode|series_files)\\.cpp$")
# An installed program's data folder: the web backend says there is none.
list(FILTER VELMAR_WEB_SOURCES EXCLUDE REGEX ".*/data_dir\\.cpp$")
list(FILTER VELMAR_WEB_SOURCES EXCLUDE REGEX ".*/(command|command_line|[a-z]+_command|screen_pictures|export_[a-z]+)\\.cpp$")

# Optimised and without debug information whatever the build type: the
# edition is downloaded at every first visit.
add_compile_options(-O2 -g0)
add_library(velmar_web STATIC ${VELMAR_WEB_SOURCES})
target_include_directories(velmar_web PUBLIC ${CMAKE_SOURCE_DIR})
# nlohmann-json is headers alone: the system's, seen through a folder of its
# own so that no other system header comes before emscripten's.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/system)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/system/nlohmann SYMBOLIC)
target_include_directories(velmar_web SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/system)

# The JS optimiser of the -O2 link runs under node and needs the modules that
# Debian installs beside its own node.
if(EXISTS /usr/share/nodejs)
  set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
endif()

# A program of the page: a module factory createVelmar(Module) whose waits
# for a key suspend it (asyncify), with the page side of the backend.
set(VELMAR_WEB_BACKEND_JS ${CMAKE_SOURCE_DIR}/platform/backend_web.js)
function(velmar_web_program target main output_dir)
  add_executable(${target} ${main})
  target_link_libraries(${target} PRIVATE velmar_web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${output_dir}
    LINK_DEPENDS ${VELMAR_WEB_BACKEND_JS})
  target_link_options(${target} PRIVATE -O2 -g0
    -sASYNCIFY -sMODULARIZE -sEXPORT_NAME=createVelmar -sENVIRONMENT=web
    --pre-js ${VELMAR_WEB_BACKEND_JS})
endfunction()

# The page lays out the folder in the program's file system before it starts,
# its mask form calls the mask designer (app/web_mask.cpp), it keeps the
# versions it restores in the history (app/web_files.cpp), and it reads
# series of photographs (app/web_photos.cpp), whose pixels it puts in the
# program's memory, which grows to hold them.
velmar_web_program(velmar app/web_main.cpp ${CMAKE_BINARY_DIR})
target_sources(velmar PRIVATE ${CMAKE_SOURCE_DIR}/app/web_mask.cpp ${CMAKE_SOURCE_DIR}/app/web_files.cpp
  ${CMAKE_SOURCE_DIR}/app/web_photos.cpp)
target_link_options(velmar PRIVATE -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=2GB
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_web_mask_design','_web_mask_pages','_web_mask_page','_web_mask_message','_web_mask_test','_web_mask_test_name','_web_mask_readings','_web_keep_version']")

# The program's own files, read-only under /program: the Bessel table and
# the example tests that a first visit finds in the folder.
file(GLOB VELMAR_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.vlm)
set(VELMAR_DATA ${CMAKE_SOURCE_DIR}/examples/bessel.dat ${VELMAR_EXAMPLES})
target_link_options(velmar PRIVATE
  "--preload-file=${CMAKE_SOURCE_DIR}/examples/bessel.dat@/program/bessel.dat")
foreach(example ${VELMAR_EXAMPLES})
  get_filename_component(name ${example} NAME)
  target_link_options(velmar PRIVATE "--preload-file=${example}@/program/examples/${name}")
endforeach()
set_property(TARGET velmar APPEND PROPERTY LINK_DEPENDS ${VELMAR_DATA})

file(GLOB VELMAR_PAGE_MODULES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/web ${CMAKE_SOURCE_DIR}/web/*.js)
set(VELMAR_PAGE index.html velmar.css manifest.webmanifest icon.svg icon-192.png icon-512.png ${VELMAR_PAGE_MODULES})
set(VELMAR_PAGE_COPIES "")
foreach(page ${VELMAR_PAGE})
  configure_file(${CMAKE_SOURCE_DIR}/web/${page} ${CMAKE_BINARY_DIR}/${page} COPYONLY)
  list(APPEND VELMAR_PAGE_COPIES ${CMAKE_BINARY_DIR}/${page})
endforeach()

# The service worker names the build by a digest of all its files: made
# once they all are.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DEDITION=${CMAKE_BINARY_DIR} -DTEMPLATE=${CMAKE_SOURCE_DIR}/web/service-worker.js.in
          -P ${CMAKE_SOURCE_DIR}/web/offline.cmake
  DEPENDS velmar ${VELMAR_PAGE_COPIES} ${CMAKE_SOURCE_DIR}/web/service-worker.js.in ${CMAKE_SOURCE_DIR}/web/offline.cmake
  COMMENT "The service worker of this build of the web edition")
add_custom_target(velmar-offline ALL DEPENDS ${CMAKE_BINARY_DIR}/service-worker.js)

# The key check's helper: every byte the program's getch gives, on a page.
velmar_web_program(web-keys ${CMAKE_SOURCE_DIR}/tests/web/web_keys_main.cpp ${CMAKE_BINARY_DIR}/tests)
configure_file(${CMAKE_SOURCE_DIR}/tests/web/keys.html ${CMAKE_BINARY_DIR}/tests/keys.html COPYONLY)
