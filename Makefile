# hue13 — the two commands of the README (`make run`, `make test`) and their helpers.
# Every target first makes sure the Debian packages of debian-packages.txt are installed.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX     ?= /usr/local
RUNDIR     ?= $(CURDIR)/run
FUZZ_SECONDS ?= 60
# `make web`: the page, built by Debian's emscripten in a build folder of its own, lands in
# $(BUILD)/web. emscripten's JavaScript optimiser needs Debian's Node.js modules on its path.
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8013
WEB_ENV    := NODE_PATH=/usr/share/nodejs

# `make check`: every test again under AddressSanitizer (leaks included), UBSan and LeakSanitizer;
# the first fault stops the process with its report, in the test programs and in the hue13 they
# start alike.
# intercept_tls_get_addr=0: clang 14's leak check misreads the thread-local blocks of a library
# loaded after start (the OpenMP runtime the quantiser's module brings) under Debian 12's glibc,
# and stops with "Tracer caught signal 11" once the runtime has more than one thread.
CHECK_ASAN_OPTIONS  ?= detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0
CHECK_UBSAN_OPTIONS ?= halt_on_error=1:abort_on_error=1:print_stacktrace=1
CHECK_LSAN_OPTIONS  ?= suppressions=$(CURDIR)/tests/hardening/lsan.supp:print_suppressions=0
# The OpenGL libraries and the software driver that SDL loads for a window are preloaded, so they
# stay mapped until the leak check at exit: once unloaded, the blocks their globals still point
# to look leaked, from a library without a name that no suppression can match.
MULTIARCH ?= $(shell gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
CHECK_PRELOAD ?= $(wildcard $(addprefix /usr/lib/$(MULTIARCH)/,libGL.so.1 libEGL.so.1 \
	libGLX_mesa.so.0 libEGL_mesa.so.0 dri/swrast_dri.so))

.PHONY: all deps configure build test run check fuzz bench install clean web web-libs web-driver serve-web

all: build

deps:
	@sh tools/install-deps.sh debian-packages.txt

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Each ctest run also leaves a JUnit file in its build folder, from which .ci/skipped-tests lists
# the tests that skipped and why. HUE13_DEPS_REQUIRED: every package of debian-packages.txt is
# installed by now, so a test that misses one fails with its name instead of skipping.
test: build web web-driver
	cd $(BUILD) && HUE13_DEPS_REQUIRED=1 ctest --output-on-failure -j $(JOBS) \
		--output-junit $(CURDIR)/$(BUILD)/ctest-junit.xml

web: build web-libs
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
		-DHUE13_WEB_DATA_DIR=$(CURDIR)/$(BUILD)/data -DHUE13_WEB_OUTPUT_DIR=$(CURDIR)/$(BUILD)/web
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "hue13 is on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server --bind 127.0.0.1 --directory $(BUILD)/web $(WEB_PORT)

# What the page takes from the npm registry (image-q), as pinned in host/web/npm/package-lock.json.
web-libs: host/web/npm/node_modules/.package-lock.json
host/web/npm/node_modules/.package-lock.json: host/web/npm/package.json host/web/npm/package-lock.json | deps
	cd host/web/npm && npm ci --ignore-scripts --no-audit --no-fund

# The browser tests' driver, puppeteer-core as pinned in tests/web/package-lock.json; it brings
# no browser of its own (the tests start Debian's chromium).
web-driver: tests/web/node_modules/.package-lock.json
tests/web/node_modules/.package-lock.json: tests/web/package.json tests/web/package-lock.json | deps
	cd tests/web && npm ci --ignore-scripts --no-audit --no-fund

# Only what it runs: the editor, palconv and their data (the hue13_program target); the tests
# and the benchmarks are built by `make test` and `make bench`.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target hue13_program
	@mkdir -p $(RUNDIR)
	@cd $(RUNDIR) && $(CURDIR)/$(BUILD)/hue13 --init >/dev/null
	@echo "hue13 runs in $(RUNDIR): palettes you save without a folder land there."
	cd $(RUNDIR) && $(CURDIR)/$(BUILD)/hue13

check: deps
	cmake -S . -B $(BUILD)-check -DCMAKE_BUILD_TYPE=Debug -DHUE13_SANITIZE=ON -DHUE13_WEB_TESTS=OFF \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD)-check -j $(JOBS)
	cd $(BUILD)-check && ASAN_OPTIONS=$(CHECK_ASAN_OPTIONS) UBSAN_OPTIONS=$(CHECK_UBSAN_OPTIONS) \
		LSAN_OPTIONS=$(CHECK_LSAN_OPTIONS) LD_PRELOAD="$(CHECK_PRELOAD)" \
		ctest --output-on-failure -j $(JOBS) --output-junit $(CURDIR)/$(BUILD)-check/ctest-junit.xml

fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUE13_FUZZ=ON -DHUE13_SANITIZE=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target hue13_fuzz
	sh tests/fuzz/run-all.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

bench: build web web-driver
	sh bench/run-all.sh $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(BUILD)-check $(BUILD)-fuzz $(WEB_BUILD)
