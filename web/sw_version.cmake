# Writes the page's service worker (sw.js) into the page folder: the names of
# the folder's other files, which the worker caches, and a version made from
# their contents, so that a change of any of them gives a new cache.
#   cmake -DPAGE_DIR=<page folder> -DTEMPLATE=<web/sw.js> -P sw_version.cmake
file(GLOB names RELATIVE ${PAGE_DIR} LIST_DIRECTORIES false ${PAGE_DIR}/*)
list(REMOVE_ITEM names sw.js)
list(SORT names)
set(contents "")
foreach(name ${names})
  file(SHA256 ${PAGE_DIR}/${name} hash)
  string(APPEND contents "${name} ${hash}\n")
endforeach()
string(SHA256 hash "${contents}")
string(SUBSTRING ${hash} 0 16 PAGE_VERSION)
list(JOIN names " " PAGE_FILES)
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
