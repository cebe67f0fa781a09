# `make run` and `make test` set up the machine, build and go.
BUILD ?= build
JOBS ?= $(shell nproc)
WERROR := $(if $(CI),ON,OFF)

.PHONY: setup configure build run test release-test bench gallery clean tsan-test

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

# The focus ring's and the attention floor's tests, whose work runs on
# queues of its own, built with the thread sanitizer in a tree of their own;
# any report fails the run but those inside the font libraries
# (tests/tsan-suppressions.txt). CI runs it after `make test`.
TSAN_BUILD ?= build-tsan
TSAN_TESTS := test_focusring test_attention
tsan-test: setup
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DGP_TSAN=ON -DGP_BUILD_BENCH=OFF \
	  > $(TSAN_BUILD).configure.log 2>&1 || (cat $(TSAN_BUILD).configure.log; exit 1)
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	@for t in $(TSAN_TESTS); do \
	  echo "== $$t (thread sanitizer)"; \
	  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan-suppressions.txt" \
	    $(TSAN_BUILD)/bin/$$t || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(BUILD).configure.log $(RELEASE_BUILD) $(RELEASE_BUILD).configure.log \
	  $(TSAN_BUILD) $(TSAN_BUILD).configure.log
