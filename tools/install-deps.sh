#!/bin/sh
# Installs the Debian packages named in the list file (one a line, # comments) that are missing.
# A name that an installed package provides counts as there (a Node.js build of another origin
# brings its own npm). Uses sudo when not run as root; says what it installs; does nothing when
# all are there. With --check first, installs nothing: names the missing ones and fails.
set -e
check=""
if [ "$1" = "--check" ]; then
    check=1
    shift
fi
list="$1"
provided=$(dpkg-query -W -f='${Provides}\n' 2>/dev/null | tr ',' '\n' | sed -e 's/(.*//' -e 's/ //g')
missing=""
for pkg in $(sed -e 's/#.*//' "$list"); do
    if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        continue
    fi
    if printf '%s\n' "$provided" | grep -qx "$pkg"; then
        continue
    fi
    missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
if [ -n "$check" ]; then
    echo "missing Debian packages of $list:$missing"
    exit 1
fi
echo "Installing Debian packages:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq $missing
