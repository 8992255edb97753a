# Two commands for a fresh Debian or Ubuntu machine:
#   make run    installs what is missing, builds, starts Tarn Finder
#   make test   installs what is missing, builds, runs every test headless
# `make check` runs the tests of the normal build but the stress cases and
# the package's, for the edit-and-run loop; `ctest -L <label>` in build/
# runs one layer's (core, system, widgets, windows) or the stress, package
# or tsan tests.
# `make bench` builds and runs the benchmarks (see bench/README.md);
# `make fuzz` fuzzes every reader of outside input, FUZZ_SECONDS (60) each.
# `make install` installs into PREFIX (/usr/local), `make uninstall` removes
# what it installed; `make package` builds a .deb in the build folder;
# `make screenshots` retakes the pictures in docs/ on a private X server.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
SANITIZE_DIR ?= build-sanitize
THREAD_SANITIZE_DIR ?= build-tsan
# Every test runs once more under AddressSanitizer and UBSan; those that
# run the program's threads (label tsan) also under ThreadSanitizer. Both
# builds are lightly optimised with line tables: quick to build and to run,
# and their reports still name file and line.
SANITIZER_FLAGS := -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
# fonts-liberation2 is what fontconfig gives for the faces metafiles name
# most (Times New Roman, Arial, Courier New): fonts of the same widths, so
# that their texts keep their places. fonts-wine brings Tahoma and Symbol,
# which the program loads from its folder.
PACKAGES := build-essential cmake ninja-build qt6-base-dev qt6-svg-dev \
            qt6-image-formats-plugins libglib2.0-dev libgl-dev pkg-config python3 \
            dbus-daemon shared-mime-info librsvg2-bin dpkg-dev desktop-file-utils appstream \
            fonts-liberation2 fonts-wine
BENCH_PACKAGES := ripgrep libglib2.0-bin
FUZZ_PACKAGES := clang libclang-rt-14-dev
SCREENSHOT_PACKAGES := xvfb openbox x11-utils
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps bench-deps configure build run check test sanitized-test bench fuzz install uninstall package \
        screenshots clean

all: build

# Installs only the packages that are not there yet, so a prepared machine
# never touches the network.
deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

bench-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: $(BUILD_DIR)/build.ninja

build: deps configure
	cmake --build $(BUILD_DIR)

run: build
	./$(BUILD_DIR)/tarn-finder

check: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j3 -LE 'stress|package'

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j3
	@$(MAKE) --no-print-directory sanitized-test

sanitized-test: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja $(SANITIZER_FLAGS) -DTARN_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) --target all_tests
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j3
	cmake -S . -B $(THREAD_SANITIZE_DIR) -G Ninja $(SANITIZER_FLAGS) -DTARN_THREAD_SANITIZE=ON
	cmake --build $(THREAD_SANITIZE_DIR) --target tsan_tests
	cd $(THREAD_SANITIZE_DIR) && ctest --output-on-failure -j3 -L tsan

bench: bench-deps build
	cmake --build $(BUILD_DIR) --target benchmarks
	python3 bench/run.py --build $(BUILD_DIR) $(BENCH_ARGS)
	python3 bench/fileops.py --bench $(BUILD_DIR)/bench/fileops-bench
	$(BUILD_DIR)/bench/walk-depth-bench
	python3 bench/viewer.py --build $(BUILD_DIR)
	python3 bench/rtf.py --build $(BUILD_DIR)
	python3 bench/wmf.py --build $(BUILD_DIR)

fuzz: deps
	@$(MAKE) --no-print-directory deps PACKAGES="$(FUZZ_PACKAGES)"
	FUZZ_DIR=build-fuzz fuzz/run.sh

# Installs with the same rules as the package. The list of what it put in
# place is kept apart from CMake's own (which every install, the tests' too,
# rewrites), so `make uninstall` removes exactly that.
INSTALLED_LIST := $(BUILD_DIR)/installed-files.txt

install: build
	$(SUDO) env DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX) --strip
	sed 's|^|$(DESTDIR)|' $(BUILD_DIR)/install_manifest.txt > $(INSTALLED_LIST)

uninstall:
	@[ -f $(INSTALLED_LIST) ] || { echo "nothing installed from $(BUILD_DIR)"; exit 1; }
	$(SUDO) xargs -d '\n' rm -f -- < $(INSTALLED_LIST)
	rm -f $(INSTALLED_LIST)

package: build
	cmake --build $(BUILD_DIR) --target package

screenshots: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(SCREENSHOT_PACKAGES)"
	cmake --build $(BUILD_DIR) --target tarn-screenshots
	tools/screenshots.sh $(BUILD_DIR)/tools/tarn-screenshots docs

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(THREAD_SANITIZE_DIR) build-fuzz
