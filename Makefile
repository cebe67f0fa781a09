# `make run` and `make test` set up the machine, build and go.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: setup configure build run test release-test bench gallery clean tsan-test asan-test fuzz-smoke soak

setup:
	@sh scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DGP_WERROR=$(WERROR) > $(BUILD).configure.log 2>&1 || \
	  (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds only the program it starts; `make test` builds everything.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target glimmerpod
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

# The focus ring's, the attention floor's and the Stats tab's tests, whose work runs on
# queues of its own, built with the thread sanitizer in a tree of their own;
# any report fails the run but those inside the font libraries
# (tests/tsan-suppressions.txt). CI runs it after `make test`.
TSAN_BUILD ?= build-tsan
TSAN_TESTS := test_focusring test_attention test_statswindow
tsan-test: setup
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DGP_TSAN=ON -DGP_BUILD_BENCH=OFF \
	  > $(TSAN_BUILD).configure.log 2>&1 || (cat $(TSAN_BUILD).configure.log; exit 1)
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	@for t in $(TSAN_TESTS); do \
	  echo "== $$t (thread sanitizer)"; \
	  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan-suppressions.txt" \
	    $(TSAN_BUILD)/bin/$$t || exit 1; \
	done

# The soak (bench/soak/glimmerpod-soak): the built app headless, in a process
# view of its own, with SOAK_SESSIONS sessions cycling between working and
# needs for SOAK_SECONDS; fails when its anonymous memory grows after the
# warm-up. Samples go to $(BUILD)/soak.csv.
SOAK_SESSIONS ?= 50
SOAK_SECONDS ?= 300
SOAK_WARMUP ?= 60
soak: build
	bench/soak/glimmerpod-soak --app $(BUILD)/bin/glimmerpod --sessions $(SOAK_SESSIONS) \
	  --seconds $(SOAK_SECONDS) --warmup $(SOAK_WARMUP) --csv $(BUILD)/soak.csv

# The fuzz targets (fuzz/), built with clang and libFuzzer in a tree of their
# own (its compiler is chosen when the tree is made) and each run FUZZ_SECONDS
# over its corpus in fuzz/corpus/ (read, never written: new inputs go to the
# tree's own corpus folder). A crash or a broken
# invariant fails the run and leaves the input in $(FUZZ_BUILD)/artifacts/.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
FUZZ_CXX ?= clang++-14
FUZZ_CC ?= clang-14
FUZZ_JOBS ?= $(JOBS)
# Targets to build but not run (names of fuzz/*Fuzz.cpp without the suffix).
FUZZ_SKIP ?=
fuzz-smoke: setup
	@CXX=$(FUZZ_CXX) CC=$(FUZZ_CC) cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DGP_BUILD_FUZZ=ON -DGP_BUILD_BENCH=OFF -DGP_WERROR=$(WERROR) \
	  > $(FUZZ_BUILD).configure.log 2>&1 || (cat $(FUZZ_BUILD).configure.log; exit 1)
	@cmake --build $(FUZZ_BUILD) -j $(FUZZ_JOBS) --target \
	  $(patsubst fuzz/%.cpp,fuzz_%,$(wildcard fuzz/*Fuzz.cpp))
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@set -e; for src in fuzz/*Fuzz.cpp; do \
	  name=$$(basename $$src .cpp); \
	  case " $(FUZZ_SKIP) " in *" $$name "*) echo "== $$name (skipped)"; continue;; esac; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $(FUZZ_BUILD)/bin/fuzz_$$name -max_total_time=$(FUZZ_SECONDS) -timeout=20 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$name- $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name \
	    2> $(FUZZ_BUILD)/$$name.log || { tail -40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	  grep -E "^stat::(number_of_executed_units|new_units_added)" $(FUZZ_BUILD)/$$name.log | tr '\n' ' '; echo; \
	done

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
	  $(TSAN_BUILD) $(TSAN_BUILD).configure.log $(FUZZ_BUILD) $(FUZZ_BUILD).configure.log \
	  $(ASAN_BUILD) $(ASAN_BUILD).configure.log
