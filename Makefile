# Drives CMake. `make demo` runs the trainer's main job, `make test` every check:
# the format, script and include checks, the normal suite, the sanitizer suite,
# the drill under valgrind, the fuzz smoke, the install and package test and the
# Slurm example on a one-node Slurm cluster.
BUILD_DIR ?= build
PACKAGE_DIR ?= build-package
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
# Seconds per fuzz target of `make fuzz`, the open-ended run.
FUZZ_SECONDS ?= 600
# The smoke in `make test`: a fixed number of executions per target from a
# fixed random seed, so that one commit always gets the same verdict.
FUZZ_SMOKE_RUNS ?= 2000
FUZZ_SMOKE_SEED ?= 1

# What the demo builds: nothing else, so that a first `make demo` is quick.
DEMO_TARGETS = trainer standin_simulator drill_report drill_campaign test_player

.PHONY: setup setup-demo build build-demo demo test check-format check-scripts check-includes test-normal \
	test-sanitize valgrind fuzz-build fuzz fuzz-smoke bench package test-package test-cluster format clean

setup:
	@scripts/setup.sh all

setup-demo:
	@scripts/setup.sh demo

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVESK_BUILD_TESTS=ON -DVESK_BUILD_BENCHMARKS=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The same build directory as `make build`, without the tests and benchmarks.
build-demo: setup-demo
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCHMARKS=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(DEMO_TARGETS)

demo: build-demo
	@scripts/demo.sh $(BUILD_DIR)

test:
	$(MAKE) check-format
	$(MAKE) check-scripts
	$(MAKE) check-includes
	$(MAKE) test-normal
	$(MAKE) test-sanitize
	$(MAKE) valgrind
	$(MAKE) fuzz-smoke
	$(MAKE) test-package
	$(MAKE) test-cluster

check-format: setup
	scripts/check_format.sh

check-scripts: setup
	scripts/check_scripts.sh

check-includes:
	scripts/check_includes.sh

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
	scripts/fuzz.sh --smoke $(FUZZ_DIR) $(FUZZ_SMOKE_RUNS) $(FUZZ_SMOKE_SEED)

# The micro-benchmarks with their table, then the whole-process figures and
# the campaign's throughput.
bench: build
	$(BUILD_DIR)/vesk_bench
	bench/whole_process.sh $(BUILD_DIR)
	bench/campaign_throughput.sh $(BUILD_DIR)
	bench/campaign_manifest_scale.sh $(BUILD_DIR)

# The Debian package vesk_<version>-<release>_<arch>.deb, left in
# $(PACKAGE_DIR). The /usr prefix gives the multiarch library directory.
package: setup-demo
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
		-DVESK_BUILD_TESTS=OFF -DVESK_BUILD_BENCHMARKS=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack

# Install, package and add_subdirectory use, each with the examples built on it.
test-package: setup package
	scripts/package_test.sh $(PACKAGE_DIR)

# The Slurm job-array example on a one-node Slurm cluster started for the test
# (its packages installed when missing), against the build tree's campaign.
test-cluster: build
	scripts/cluster_test.sh $(BUILD_DIR)

format:
	find vesk program tools tests bench fuzz examples -name '*.h' -o -name '*.cpp' | \
		xargs -r clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(PACKAGE_DIR)
