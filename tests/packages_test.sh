#!/bin/sh
# Every package of debian-packages.txt is installed. `make test` installs them all first and sets
# HUE13_DEPS_REQUIRED: there a missing one fails with its name; elsewhere it is a skip (77).
said=$(sh "$1/tools/install-deps.sh" --check "$1/debian-packages.txt") && exit 0
echo "$said"
[ -n "$HUE13_DEPS_REQUIRED" ] && exit 1
exit 77
