# `make run` and `make test` set up the machine, build and go.
#
# Two trees: `build-app/` holds the optimised programs (`make run`, `make app`,
# `make bench`, `make soak`); `build/` is the test tree, everything built with
# the address sanitizer (`make build`, `make test`).
BUILD ?= build
APP_BUILD ?= build-app
JOBS ?= $(shell nproc)
# Tests at most four at a time: the longest ones set the wall time, and more
# at once only spend CPU on waiting (on 8 cores: the same 3 minutes, twice
# the CPU time).
TEST_JOBS ?= $(shell n=$(JOBS); [ $$n -gt 4 ] && n=4; echo $$n)
WERROR := $(if $(CI),ON,OFF)
# GP_UNITY=OFF compiles file by file (see CMakeLists.txt).
UNITY ?= ON

.PHONY: setup setup-run configure configure-app build app run scene test release-test bench gallery clean tsan-test fuzz-smoke soak trixie-root trixie-checks

# What building and running need; `setup` adds what the tests need (the
# test desktops, GoogleTest, clang for the fuzz targets …).
setup-run:
	@sh scripts/setup run

setup:
	@sh scripts/setup test

# configure-tree(dir, options): makes or refreshes a tree, showing CMake's
# output only when it fails.
define configure-tree
	@cmake -S . -B $(1) -G Ninja -DGP_UNITY=$(UNITY) $(2) > $(1).configure.log 2>&1 || \
	  (cat $(1).configure.log; exit 1)
endef

configure: setup
	$(call configure-tree,$(BUILD),-DGP_ASAN=ON -DGP_WERROR=$(WERROR))

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The programs' tree holds no tests or benchmarks unless `make bench` asks.
configure-app: setup-run
	$(call configure-tree,$(APP_BUILD),-DGP_WERROR=$(WERROR) -DGP_BUILD_TESTS=OFF -DGP_BUILD_BENCH=OFF)

# The optimised programs and the installer's payload, laid out as an install
# (bin/, share/glimmerpod/): `cmake --install build-app --prefix P` puts them
# in P.
app: configure-app
	@cmake --build $(APP_BUILD) -j $(JOBS) --target glimmerpod glimmerpod-installer glimmerpod-hook payload

# Builds only the program it starts.
run: configure-app
	@cmake --build $(APP_BUILD) -j $(JOBS) --target glimmerpod
	$(APP_BUILD)/bin/glimmerpod

# The app on the simulated desktop of a scene file (docs/SCENES.md), by the
# scene viewer (tools/scene-viewer): `make scene SCENE=path/to/scene.json`.
scene: configure-app
	@test -n "$(SCENE)" || { echo "make scene SCENE=path/to/scene.json"; exit 2; }
	@cmake --build $(APP_BUILD) -j $(JOBS) --target scene-viewer
	GLIMMERPOD_SCENE=$(abspath $(SCENE)) $(APP_BUILD)/bin/scene-viewer

# Every test, once, while a `claude` of someone else runs outside the tests'
# process views (tests/support/with-foreign-claude): the suites that count
# sessions must see only their own. The program the end-to-end tests start is
# the sanitized one too; it writes a report to a file, since those tests keep
# its output, and any report fails the run.
ASAN_REPORTS = $(CURDIR)/$(BUILD)/asan-reports
test: build
	@rm -rf $(ASAN_REPORTS) && mkdir -p $(ASAN_REPORTS)
	cd $(BUILD) && ASAN_OPTIONS="log_path=$(ASAN_REPORTS)/report" \
	  sh $(CURDIR)/tests/support/with-foreign-claude ctest --output-on-failure -j $(TEST_JOBS); \
	  status=$$?; for r in $(ASAN_REPORTS)/report.*; do [ -e "$$r" ] || continue; cat "$$r"; status=1; done; \
	  exit $$status

# The same tests in a Release tree, where the thread checks are compiled out.
RELEASE_BUILD ?= build-release
release-test: setup
	$(call configure-tree,$(RELEASE_BUILD),-DCMAKE_BUILD_TYPE=Release -DGP_BUILD_BENCH=OFF -DGP_WERROR=$(WERROR))
	@cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && ctest --output-on-failure -j $(TEST_JOBS)

# The benchmarks, optimised, in the programs' tree.
bench: setup
	$(call configure-tree,$(APP_BUILD),-DGP_WERROR=$(WERROR) -DGP_BUILD_TESTS=ON -DGP_BUILD_BENCH=ON)
	@cmake --build $(APP_BUILD) -j $(JOBS) --target benchmarks
	@for b in $(APP_BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

# The focus ring's, the attention floor's and the Stats tab's tests, whose work runs on
# queues of its own, and the bus's and the terminals' services' (calls from a queue
# made on the main loop's connection), built with the thread sanitizer in a tree of their own;
# any report fails the run but those inside the font libraries
# (tests/tsan-suppressions.txt). CI runs it after `make test`.
TSAN_BUILD ?= build-tsan
TSAN_TESTS := test_focusring test_attention test_statswindow test_dbus test_terminals
tsan-test: setup
	$(call configure-tree,$(TSAN_BUILD),-DGP_TSAN=ON -DGP_BUILD_BENCH=OFF)
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	@for t in $(TSAN_TESTS); do \
	  echo "== $$t (thread sanitizer)"; \
	  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan-suppressions.txt" \
	    $(TSAN_BUILD)/bin/$$t || exit 1; \
	done

# The soak (bench/soak/glimmerpod-soak): the built app headless, in a process
# view of its own, with SOAK_SESSIONS sessions cycling between working and
# needs for SOAK_SECONDS; fails when its anonymous memory grows after the
# warm-up. Samples go to $(APP_BUILD)/soak.csv.
SOAK_SESSIONS ?= 50
SOAK_SECONDS ?= 300
SOAK_WARMUP ?= 60
soak: app
	bench/soak/glimmerpod-soak --app $(APP_BUILD)/bin/glimmerpod --sessions $(SOAK_SESSIONS) \
	  --seconds $(SOAK_SECONDS) --warmup $(SOAK_WARMUP) --csv $(APP_BUILD)/soak.csv

# The fuzz targets (fuzz/), built with clang and libFuzzer in a tree of their
# own (its compiler is chosen when the tree is made) and each run over its
# corpus in fuzz/corpus/ (read, never written: new inputs go to the tree's own
# corpus folder). A crash or a broken invariant fails the run and leaves the
# input in $(FUZZ_BUILD)/artifacts/.
# The targets share FUZZ_SECONDS times their number by weight (tenths of
# FUZZ_SECONDS; 10 when not listed): a run costs a few microseconds for the
# XSettings reader and hundreds for the events log's, which reads and writes a
# file, so equal times gave nearly every run to the fastest reader.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 10
FUZZ_WEIGHTS ?= XSettingsFuzz:2 TerminalNamesFuzz:2 EditorEnvironmentFuzz:2 EventLineFuzz:7 HookPayloadFuzz:7 InstanceMessageFuzz:8 ProjectsFileFuzz:8 \
  TranscriptTailFuzz:10 SettingsWiringFuzz:16 EventsLogFuzz:22
FUZZ_CXX ?= clang++-14
FUZZ_CC ?= clang-14
FUZZ_JOBS ?= $(JOBS)
# Targets to build but not run (names of fuzz/*Fuzz.cpp without the suffix).
FUZZ_SKIP ?=
fuzz-smoke: setup
	$(call configure-tree,$(FUZZ_BUILD),-DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_C_COMPILER=$(FUZZ_CC) \
	  -DGP_BUILD_FUZZ=ON -DGP_BUILD_BENCH=OFF -DGP_WERROR=$(WERROR))
	@cmake --build $(FUZZ_BUILD) -j $(FUZZ_JOBS) --target \
	  $(patsubst fuzz/%.cpp,fuzz_%,$(wildcard fuzz/*Fuzz.cpp))
	@mkdir -p $(FUZZ_BUILD)/artifacts
	@set -e; for src in fuzz/*Fuzz.cpp; do \
	  name=$$(basename $$src .cpp); \
	  case " $(FUZZ_SKIP) " in *" $$name "*) echo "== $$name (skipped)"; continue;; esac; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  weight=$$(echo " $(FUZZ_WEIGHTS) " | sed -n "s/.* $$name:\([0-9]*\) .*/\1/p"); \
	  seconds=$$(( $(FUZZ_SECONDS) * $${weight:-10} / 10 )); [ $$seconds -ge 1 ] || seconds=1; \
	  echo "== $$name ($$seconds s)"; \
	  $(FUZZ_BUILD)/bin/fuzz_$$name -max_total_time=$$seconds -timeout=20 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$name- $(FUZZ_BUILD)/corpus/$$name fuzz/corpus/$$name \
	    2> $(FUZZ_BUILD)/$$name.log || { tail -40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	  grep -E "^stat::(number_of_executed_units|new_units_added)" $(FUZZ_BUILD)/$$name.log | tr '\n' ' '; echo; \
	done

clean:
	rm -rf $(BUILD) $(BUILD).configure.log $(APP_BUILD) $(APP_BUILD).configure.log $(RELEASE_BUILD) $(RELEASE_BUILD).configure.log \
	  $(TSAN_BUILD) $(TSAN_BUILD).configure.log $(FUZZ_BUILD) $(FUZZ_BUILD).configure.log

# GNOME Shell 48 and KWin 6 from a Debian 13 root, by hand (not in CI, which
# cannot host the root): `make trixie-root` builds the root once into a cache
# folder (GP_TRIXIE_ROOT, default ~/.cache/glimmerpod/trixie-root; 1.8 GB,
# 35 minutes from a busy mirror); `make trixie-checks` runs the
# real-compositor tests against its desktops, or says it skipped them. Both
# need root.
trixie-root:
	@sh tools/trixie-desktops/make-root

trixie-checks: build
	@sh tools/trixie-desktops/run-checks $(CURDIR)/$(BUILD)
