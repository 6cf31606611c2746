# Two commands from a fresh Debian 12 machine: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test bench fuzz test-asan clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/plot-tesserin $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Builds, makes the synthetic logs once (in $(BUILD)/bench-data), runs every benchmark and
# prints their figures against the goals.
bench: build
	bench/run-bench $(BUILD)

clean:
	rm -rf $(BUILD)

# Each libFuzzer target (clang 14, ASan, UBSan) for FUZZ_SECONDS; corpus and findings in build-fuzz.
fuzz: deps
	FUZZ_SECONDS=$(FUZZ_SECONDS) fuzz/run-fuzzers

# The whole test suite built with ASan and UBSan in build-asan.
test-asan: deps
	JOBS=$(JOBS) scripts/test-asan
