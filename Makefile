BUILD_DIR ?= build
BUILD_TYPE ?= Debug
RELEASE_DIR ?= build-release
JOBS ?= $(shell nproc)

.PHONY: run test build deps clean check-asan release package

# Plain `make`: the Debug build, with the tests, and nothing else.
build:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The window from the Release build: the Debug build is for the tests and
# writes the debug trace. Without a display, the example manual is built
# with folianth-gen into $(RELEASE_DIR)/example-manual instead.
run: deps release
	./scripts/open-window.sh $(RELEASE_DIR)/folianth $(RELEASE_DIR)/folianth-gen examples $(RELEASE_DIR)/example-manual

test: deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The programs as they are shipped, in a tree of their own.
release:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DFOLIANTH_BUILD_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# The Debian package, from the Release build: $(RELEASE_DIR)/folianth_*.deb.
package: release
	cd $(RELEASE_DIR) && cpack -G DEB

deps:
	./scripts/install-deps.sh

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer;
# the first report fails the run.
check-asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(RELEASE_DIR)

# Windows: folianth-gen.exe and the core's tests cross-built with mingw-w64
# (the libraries once, from Debian's sources, into ~/.cache/folianth-windows),
# the tests run under wine, and the zip that ships it.
WINDOWS_DIR ?= build-windows

.PHONY: windows test-windows windows-zip

windows:
	./scripts/build-windows.sh $(WINDOWS_DIR)

test-windows:
	./scripts/test-windows.sh $(WINDOWS_DIR) $(BUILD_DIR)

windows-zip: windows
	./scripts/windows-zip.sh $(WINDOWS_DIR)

# The window for Windows: folianth.exe and its widget tests, with Qt built
# once from Debian's qt6-base source into the same cache (a quarter of an
# hour; not part of CI). WINDOWS_APP_DIR/bin runs as it would unpacked.
WINDOWS_APP_DIR ?= build-windows-app

.PHONY: windows-app windows-app-zip

windows-app:
	WINDOWS_DIR=$(WINDOWS_DIR) ./scripts/build-windows-app.sh $(WINDOWS_APP_DIR)

windows-app-zip: windows-app
	./scripts/windows-app-zip.sh $(WINDOWS_APP_DIR)
