#!/bin/sh
# tools/folder-includes.sh — which folders each folder of hue13 really includes, for checking the
# "may touch" column of docs/ARCHITECTURE.md against the code.
#
# Prints one line a pair, "FROM -> TO", for every project header a source of FROM includes that
# lies in another folder TO: the folders as the table names them (host/ by its parts, palette/
# apart from palette/quantise/, host/main.cpp and the files beside it as "host"). A header named
# in the table on its own (app/editor.h) shows as that header where nothing else of its folder
# is included. Run from the repository's top: tools/folder-includes.sh
set -eu

git ls-files '*.cpp' '*.h' '*.c' '*.cc' | while read -r file; do
    grep -h '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
        sed 's/.*"\(.*\)".*/\1/' | sed "s|^|$file |"
done | awk '
function folder(path,    n, part) {
    n = split(path, part, "/")
    if (n == 1) return "."
    if (part[1] == "host") {
        if (n == 2) return "host"
        if (part[2] == "settings") return "host"
        return "host/" part[2]
    }
    if (part[1] == "palette" && n > 2 && part[2] == "quantise") return "palette/quantise"
    return part[1]
}
# Headers the table names by themselves, where a folder may include one header of another.
function named(path) {
    return path ~ /^(app\/(editor|host_palette|host_menu|palfile)\.h|pc\/(dac|disk|services|dos_file)\.h|files\/(outcome|module_loader)\.h|host\/session\/editor_screen\.h|host\/program_bridge\.h|palette\/tool_table\.h)$/
}
{
    from = folder($1); to = folder($2)
    # an include without a folder is the file beside it (a generated header, a local one)
    if (to == "." || from == to) next
    if (named($2)) header[from, to, $2] = 1; else whole[from, to] = 1
    pairs[from, to] = 1
}
END {
    # a folder included only through headers the table names shows as those headers
    for (key in pairs) {
        split(key, ft, SUBSEP)
        if ((ft[1], ft[2]) in whole) { print ft[1] " -> " ft[2]; continue }
        for (h in header) {
            split(h, fth, SUBSEP)
            if (fth[1] == ft[1] && fth[2] == ft[2]) print ft[1] " -> " fth[3]
        }
    }
}' | sort
