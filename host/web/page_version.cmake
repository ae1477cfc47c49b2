# host/web/page_version.cmake — writes the page's service worker with the page's version.
#
#   cmake -DTEMPLATE=hue13-sw.js -DOUTPUT=out/hue13-sw.js -DFOLDER=out -DFILES=a,b -P this
#
# The version is the start of a SHA-256 over the names and contents of FILES (in FOLDER), so a
# build that changes any file of the page gives the browser a new service worker, and one that
# changes none gives it the same bytes.
string(REPLACE "," ";" FILES "${FILES}")
set(digest_input "")
foreach(file IN LISTS FILES)
    file(SHA256 ${FOLDER}/${file} hash)
    string(APPEND digest_input "${file} ${hash}\n")
endforeach()
string(SHA256 version "${digest_input}")
string(SUBSTRING ${version} 0 16 HUE13_PAGE_VERSION)
set(quoted "")
foreach(file IN LISTS FILES)
    list(APPEND quoted "'${file}'")
endforeach()
list(JOIN quoted ", " HUE13_PAGE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
