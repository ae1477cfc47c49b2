#!/bin/sh
# bench/run-all.sh BUILD_DIR — every benchmark figure of hue13, one line each (`make bench`).
#
# Each line: name, value, unit, then in brackets what it is compared with in the same run and
# its goal (met or MISSED); a figure that cannot be taken says why. The window figures run under
# an Xvfb of their own (started here, stopped by its pid), never on the user's display; without
# Xvfb they are skipped. The web page's run in a headless chromium of their own, served on
# 127.0.0.1 (bench/web_bench.mjs, bench/web_quantise_bench.mjs). The editor's figures run in a
# scratch folder filled by `hue13 --init`, or from the folder HUE13_BENCH_DATA names (the three
# start-up files). Takes a minute or two.
set -u

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$(pwd)/$build ;; esac
bench=$build/bench
hue13=$build/hue13
probe=$bench/libhue13_present_probe.so

work=$(mktemp -d "${TMPDIR:-/tmp}/hue13-bench.XXXXXX") || exit 1
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# The editors run here keep their settings and recent files in the scratch folder.
export XDG_CONFIG_HOME="$work/config"

skip() { echo "$1 skipped ($2)"; }

echo "# hue13 benchmarks, $(date '+%Y-%m-%d %H:%M'), $(nproc) cores, build $build"

# The editor's start-up files.
have_files=no
if [ -n "${HUE13_BENCH_DATA:-}" ]; then
    cp "$HUE13_BENCH_DATA/6x6.blf" "$HUE13_BENCH_DATA/MORWA.MNU" "$HUE13_BENCH_DATA/BUTTON.PIC" \
        "$work/" 2>/dev/null
elif [ -x "$hue13" ]; then
    (cd "$work" && "$hue13" --init >/dev/null 2>&1)
fi
[ -f "$work/6x6.blf" ] && [ -f "$work/MORWA.MNU" ] && [ -f "$work/BUTTON.PIC" ] && have_files=yes

# The editor's screen as it starts, for the conversion benchmark.
screen=
if [ "$have_files" = yes ] && [ -x "$hue13" ]; then
    echo "dump editor.dump" >"$work/dump.txt"
    (cd "$work" && "$hue13" --script dump.txt >/dev/null 2>&1)
    [ -s "$work/editor.dump" ] && screen=--screen=$work/editor.dump
fi

# Programs that need only the libraries.
if [ -x "$bench/bench_frame" ]; then
    "$bench/bench_frame" $screen
else
    skip frame_convert "$bench/bench_frame not built (Google Benchmark missing?)"
fi
if [ -x "$bench/bench_draw" ]; then
    "$bench/bench_draw"
else
    skip box_screen "$bench/bench_draw not built (Google Benchmark missing?)"
fi

if [ -x "$bench/bench_tables" ]; then
    "$bench/bench_tables"
else
    skip table_blend_256x256 "$bench/bench_tables not built (Google Benchmark missing?)"
    skip table_blend_oklab_256x256 "$bench/bench_tables not built (Google Benchmark missing?)"
fi

# Quantising for the VGA beside pngquant and ImageMagick: each with the threads it chooses
# itself, alone and with every core busy (the bench starts and stops the busy processes).
if [ -x "$bench/bench_quantise" ] && [ -x "$build/palconv" ]; then
    env -u OMP_NUM_THREADS -u OMP_WAIT_POLICY "$bench/bench_quantise" "$build/palconv" "$work"
else
    skip quantise "$bench/bench_quantise or $build/palconv not built"
fi

# The web page in a real browser (make web, make web-driver), and quantising on it beside palconv.
if command -v node >/dev/null 2>&1; then
    HUE13_WEB=$build/web node "$here/web_bench.mjs"
    HUE13_WEB=$build/web HUE13_PALCONV=$build/palconv node "$here/web_quantise_bench.mjs"
else
    skip web "node is not installed (Debian package nodejs)"
fi

if [ ! -x "$hue13" ]; then
    skip editor "$hue13 not built yet: no start-up, latency or idle figures"
    exit 0
fi
if [ "$have_files" != yes ]; then
    skip editor "no start-up files: hue13 --init found none, and HUE13_BENCH_DATA is not set"
    exit 0
fi

cd "$work" || exit 1
if [ -x "$bench/bench_script_latency" ]; then
    "$bench/bench_script_latency"
else
    skip script_latency "$bench/bench_script_latency not built"
fi
if [ -x "$bench/bench_tools" ]; then
    "$bench/bench_tools"
else
    skip tool_apply "$bench/bench_tools not built"
fi
bare=
[ -x "$bench/bench_hue13_headless" ] && bare=$bench/bench_hue13_headless
"$bench/bench_process" headless "$hue13" $bare

# The window, under an X server of our own.
if ! command -v Xvfb >/dev/null 2>&1; then
    skip window "Xvfb is not installed (Debian package xvfb): no window, idle or latency figures"
    exit 0
fi
if [ ! -f "$probe" ]; then
    skip window "$probe not built"
    exit 0
fi
# -noreset: by default an X server resets when its last client leaves, and the next client waits
# for that (Xvfb takes 30-40 ms); a desktop's server, with its other clients, never does, so
# without it every start after the first would be timed with the previous run's reset in it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
xvfb_pid=$!
waited=0
while [ ! -s "$work/display" ] && [ $waited -lt 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
done
if [ ! -s "$work/display" ]; then
    skip window "Xvfb did not start: $(tail -n 1 "$work/xvfb.log")"
    exit 0
fi
DISPLAY=:$(cat "$work/display")
export DISPLAY
unset WAYLAND_DISPLAY
SDL_VIDEODRIVER=x11
export SDL_VIDEODRIVER

"$bench/bench_process" window-startup "$hue13" "$probe"
"$bench/bench_process" idle-cpu "$hue13" "$probe"
if command -v xdotool >/dev/null 2>&1; then
    "$bench/bench_process" window-latency "$hue13" "$probe"
else
    skip window_latency "xdotool is not installed (Debian package xdotool)"
fi
exit 0
