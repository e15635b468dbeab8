# Makes the page folder: removes what an earlier build left that neither
# page/ nor the WebAssembly build holds any more, copies page/ into it and
# npm's gifenc (its module as gifenc.js, and its licence), and writes the
# service worker (sw_version.cmake).
#   cmake -DSOURCE_DIR=<web/page> -DPAGE_DIR=<page folder> -DGIFENC_DIR=<node_modules/gifenc>
#         -DTEMPLATE=<web/sw.js> -P page_folder.cmake
file(GLOB present RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
foreach(name ${present})
  if(NOT EXISTS ${SOURCE_DIR}/${name} AND NOT name MATCHES "^(core|sweep|scene)\\.(js|wasm)$")
    file(REMOVE_RECURSE ${PAGE_DIR}/${name})
  endif()
endforeach()
file(COPY ${SOURCE_DIR}/ DESTINATION ${PAGE_DIR})
configure_file(${GIFENC_DIR}/dist/gifenc.esm.js ${PAGE_DIR}/gifenc.js COPYONLY)
configure_file(${GIFENC_DIR}/LICENSE.md ${PAGE_DIR}/gifenc-LICENSE.md COPYONLY)
include(${CMAKE_CURRENT_LIST_DIR}/sw_version.cmake)
