# Writes the service worker of the web edition in the folder EDITION from
# TEMPLATE: the list of the edition's files, each with its SHA-256, and the
# build's name, a digest of that list, so that any change to any file makes
# a new build.
#   cmake -DEDITION=build-web -DTEMPLATE=web/service-worker.js.in -P web/offline.cmake
set(kinds html css js wasm data webmanifest png svg)
set(files "")
foreach(kind ${kinds})
  file(GLOB found RELATIVE ${EDITION} ${EDITION}/*.${kind})
  list(APPEND files ${found})
endforeach()
list(REMOVE_ITEM files service-worker.js)
list(SORT files)
set(FILES "")
set(listing "")
foreach(name ${files})
  file(SHA256 ${EDITION}/${name} digest)
  string(APPEND FILES "\n  ['${name}', '${digest}'],")
  string(APPEND listing "${name} ${digest}\n")
endforeach()
string(SHA256 BUILD "${listing}")
string(SUBSTRING ${BUILD} 0 16 BUILD)
configure_file(${TEMPLATE} ${EDITION}/service-worker.js @ONLY)
