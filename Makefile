# Drives CMake. `make demo` runs the trainer's main job, `make test` every check:
# the format and script checks, the normal suite, the sanitizer suite, the drill
# under valgrind and the fuzz smoke.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
# Seconds per fuzz target of `make fuzz`, the open-ended run.
FUZZ_SECONDS ?= 600
# The smoke in `make test`: a fixed number of executions per target from a
# fixed random seed, so that one commit always gets the same verdict.
FUZZ_SMOKE_RUNS ?= 2000
FUZZ_SMOKE_SEED ?= 1

.PHONY: setup build demo test check-format check-scripts test-normal test-sanitize valgrind \
	fuzz-build fuzz fuzz-smoke bench format clean

setup:
	@scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

demo: build
	@scripts/demo.sh $(BUILD_DIR)

test:
	$(MAKE) check-format
	$(MAKE) check-scripts
	$(MAKE) test-normal
	$(MAKE) test-sanitize
	$(MAKE) valgrind
	$(MAKE) fuzz-smoke

check-format: setup
	scripts/check_format.sh

check-scripts: setup
	scripts/check_scripts.sh

test-normal: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: setup
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DVESK_SANITIZE=ON -DVESK_BENCH=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ctest --output-on-failure -j $(JOBS)

valgrind: build
	scripts/valgrind.sh $(BUILD_DIR)

fuzz-build: setup
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DVESK_FUZZ=ON -DVESK_SANITIZE=ON \
		-DVESK_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	scripts/fuzz.sh --smoke $(FUZZ_DIR) $(FUZZ_SMOKE_RUNS) $(FUZZ_SMOKE_SEED)

# The micro-benchmarks with their table, then the whole-process figures.
bench: build
	$(BUILD_DIR)/vesk_bench
	bench/whole_process.sh $(BUILD_DIR)

format:
	find vesk program tools tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
