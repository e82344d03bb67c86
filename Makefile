# Thin front of the CMake build. `make` installs what building needs and builds; `make test`,
# `make bench` and `make fuzz` first install what they add (scripts/install-deps.sh groups).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
PREFIX     ?= /usr/local
DESTDIR    ?=
FUZZ_SECONDS ?= 10
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CONFIGURE   = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps test-deps bench-deps fuzz-deps configure reconfigure build run test test-unit \
	test-asan fuzz bench stress install clean format

all: build

deps:
	@scripts/install-deps.sh build

test-deps:
	@scripts/install-deps.sh build test

bench-deps:
	@scripts/install-deps.sh build bench

fuzz-deps:
	@scripts/install-deps.sh build fuzz

$(BUILD)/build.ninja: | deps
	$(CONFIGURE)

configure: $(BUILD)/build.ninja

# Configures again, so that the libraries a test or benchmark group just installed are found.
reconfigure: | deps
	@$(CONFIGURE) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: the tests and benchmarks are not needed to run it.
run: configure
	cmake --build $(BUILD) --target tarnex -j $(JOBS)
	./$(BUILD)/tarnex

test-unit: | test-deps
	@$(MAKE) --no-print-directory reconfigure build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | test-deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNEX_SANITIZE=ON -DTARNEX_BENCH=OFF

test-asan: $(ASAN_BUILD)/build.ninja | test-deps
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && TARNEX_BINARY=$(CURDIR)/$(ASAN_BUILD)/tarnex ctest --output-on-failure --no-tests=error -j $(JOBS)

$(FUZZ_BUILD)/build.ninja: | fuzz-deps
	CXX=clang++-14 cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNEX_FUZZ=ON

fuzz: $(FUZZ_BUILD)/build.ninja | fuzz-deps
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/run-fuzzers.sh $(FUZZ_BUILD)

test: test-unit test-asan fuzz

# Every benchmark program, then the whole-process figures; fails when any of them cannot run.
bench: | bench-deps
	@$(MAKE) --no-print-directory reconfigure build
	@status=0; found=0; \
	for b in $(BUILD)/bench/tarnex_bench*; do \
		[ -x "$$b" ] || continue; found=1; \
		"$$b" || { echo "make bench: $$b failed" >&2; status=1; }; \
	done; \
	[ $$found = 1 ] || { echo "make bench: no benchmark programs in $(BUILD)/bench" >&2; status=1; }; \
	bench/whole_process.py $(BUILD)/tarnex || status=1; \
	exit $$status

stress: | test-deps
	@$(MAKE) --no-print-directory reconfigure build
	TARNEX_STRESS_SEED=$${TARNEX_STRESS_SEED:-random} TARNEX_STRESS_EVENTS=$${TARNEX_STRESS_EVENTS:-300000} \
		./$(BUILD)/tests/driver/driver_tests --gtest_filter='Stress*'

# The program, stripped of its symbols and debugging sections, and its man page.
install: configure
	cmake --build $(BUILD) --target tarnex -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX) --strip

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
