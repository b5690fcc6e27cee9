# Writes the site's service worker: TEMPLATE with the name and SHA-256 of
# every other file in the folder SITE, and the build's name, made of those
# and of the worker's own code, so that any change to the site makes another
# worker. Rewrites WORKER only when that changes. The build runs it after
# every build of the site, the web tests on a site they change.
#   cmake -DSITE=folder -DTEMPLATE=ServiceWorker.js -DWORKER=service-worker.js -P StampServiceWorker.cmake
foreach(name SITE TEMPLATE WORKER)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "StampServiceWorker: give -D${name}=...")
  endif()
endforeach()

file(GLOB names RELATIVE "${SITE}" LIST_DIRECTORIES false "${SITE}/*")
list(REMOVE_ITEM names "${WORKER}")
list(SORT names)
file(SHA256 "${TEMPLATE}" everything)
set(VURNTALVEK_SITE_FILES "")
foreach(name IN LISTS names)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND VURNTALVEK_SITE_FILES "\n  '${name}': '${hash}',")
  string(APPEND everything " ${name} ${hash}")
endforeach()
string(SHA256 everything "${everything}")
string(SUBSTRING "${everything}" 0 16 VURNTALVEK_SITE_BUILD)
configure_file("${TEMPLATE}" "${SITE}/${WORKER}" @ONLY)
