BUILD_DIR ?= build
BUILD_TYPE ?= Debug
JOBS ?= $(shell nproc)

.PHONY: run test build deps clean

run: deps-run build
	./scripts/open-window.sh $(BUILD_DIR)/folianth

test: deps build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

deps:
	./scripts/install-deps.sh

deps-run:
	./scripts/install-deps.sh --run

clean:
	rm -rf $(BUILD_DIR)
