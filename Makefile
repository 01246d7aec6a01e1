# Drives CMake. `make demo` runs the trainer's main job, `make test` every test:
# the normal suite, the sanitizer suite, the drill under valgrind and the fuzz smoke.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
# Seconds per fuzz target: `make fuzz` for a real run, the smoke in `make test`.
FUZZ_SECONDS ?= 600
FUZZ_SMOKE_SECONDS ?= 20

.PHONY: setup build demo test test-normal test-sanitize valgrind fuzz-build fuzz fuzz-smoke bench \
	format clean

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	@scripts/demo.sh $(BUILD_DIR)

test:
	$(MAKE) test-normal
	$(MAKE) test-sanitize
	$(MAKE) valgrind
	$(MAKE) fuzz-smoke

test-normal: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: setup
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_BUILD_BENCHMARKS=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

valgrind: build
	scripts/valgrind.sh $(BUILD_DIR)

fuzz-build: setup
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DVESK_FUZZ=ON -DVESK_SANITIZE=ON \
		-DVESK_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS)

# The micro-benchmarks with their table, then the whole-process figures.
bench: build
	$(BUILD_DIR)/vesk_bench
	bench/whole_process.sh $(BUILD_DIR)

format:
	find vesk program tools tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
