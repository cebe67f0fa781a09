# `make run` and `make test` set up the machine, build and go.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: setup configure build run test release-test bench gallery clean tsan-test asan-test

setup:
	@sh scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DGP_WERROR=$(WERROR) > $(BUILD).configure.log 2>&1 || \
	  (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/glimmerpod

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests in a Release tree, where the thread checks are compiled out.
RELEASE_BUILD ?= build-release
release-test: setup
	@cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DGP_BUILD_BENCH=OFF \
	  -DGP_WERROR=$(WERROR) > $(RELEASE_BUILD).configure.log 2>&1 || \
	  (cat $(RELEASE_BUILD).configure.log; exit 1)
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# The focus ring's tests, whose waits run on a thread of their own, built with
# the thread sanitizer in a tree of their own; any report fails the run but
# those inside the font libraries (tests/tsan-suppressions.txt).
TSAN_BUILD ?= build-tsan
tsan-test: setup
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DGP_TSAN=ON -DGP_BUILD_BENCH=OFF \
	  > $(TSAN_BUILD).configure.log 2>&1 || (cat $(TSAN_BUILD).configure.log; exit 1)
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_focusring
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan-suppressions.txt" \
	  $(TSAN_BUILD)/bin/test_focusring

# The program and its end-to-end tests on a virtual display (quitting with a
# ring, a toast and the popover up among them), built with the address
# sanitizer in a tree of their own: nothing else is built. The tests hand
# ASAN_OPTIONS on to the program; a report from either fails the run.
# Warnings are the main tree's to check: GCC's flow warnings are not to be
# trusted over the sanitizer's instrumentation.
ASAN_BUILD ?= build-asan
ASAN_REPORTS = $(CURDIR)/$(ASAN_BUILD)/asan-reports
asan-test: setup
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DGP_ASAN=ON -DGP_BUILD_BENCH=OFF -DGP_WERROR=OFF \
	  > $(ASAN_BUILD).configure.log 2>&1 || (cat $(ASAN_BUILD).configure.log; exit 1)
	@cmake --build $(ASAN_BUILD) -j $(JOBS) --target glimmerpod test_desktop_e2e
	@rm -rf $(ASAN_REPORTS) && mkdir -p $(ASAN_REPORTS)
	ASAN_OPTIONS="detect_leaks=0:log_path=$(ASAN_REPORTS)/report" $(ASAN_BUILD)/bin/test_desktop_e2e; \
	  status=$$?; for r in $(ASAN_REPORTS)/report.*; do [ -e "$$r" ] || continue; cat "$$r"; status=1; done; \
	  exit $$status

clean:
	rm -rf $(BUILD) $(BUILD).configure.log $(RELEASE_BUILD) $(RELEASE_BUILD).configure.log \
	  $(TSAN_BUILD) $(TSAN_BUILD).configure.log \
	  $(ASAN_BUILD) $(ASAN_BUILD).configure.log
