# Thin wrapper over CMake. `make` builds build/tessaly; `make run` starts it
# in the user's working folder; `make test` builds and runs every test;
# `make install` / `make uninstall` put it in PREFIX (within DESTDIR) and take
# it out again.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX     ?= /usr/local
DESTDIR    ?=
# Flags given to an already configured build reach its cache too.
APPLY_FLAGS = $(if $(CMAKE_FLAGS),cmake -S . -B $(BUILD) $(CMAKE_FLAGS))
# scripts/install-deps runs only when something is missing.
DEPS = @scripts/install-deps --check 2>/dev/null || scripts/install-deps

.PHONY: all deps run test asan-test bench clean configure install uninstall fuzz

all: $(BUILD)/Makefile
	$(APPLY_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tessaly

$(BUILD)/Makefile:
	$(DEPS)
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: $(BUILD)/Makefile

deps:
	$(DEPS)

run: all
	cmake --build $(BUILD) -j $(JOBS) --target tessaly_make_demo
	scripts/run-tessaly $(BUILD)

test: deps $(BUILD)/Makefile
	$(APPLY_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure

asan-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure

# Each benchmark runs five times: the figures show the least and the middle.
BENCH_FLAGS ?= --benchmark_repetitions=5
# vbindiff is the peer of the paced-key figures; without it they are left out.
bench: $(BUILD)/Makefile
	$(APPLY_FLAGS)
	@command -v vbindiff >/dev/null 2>&1 || $(if $(filter 0,$(shell id -u)),,sudo) apt-get install -y -qq vbindiff \
	  || echo "bench: vbindiff could not be installed: the paced-key figures leave it out"
	cmake --build $(BUILD) -j $(JOBS) --target tessaly_bench
	./$(BUILD)/tessaly_bench $(BENCH_FLAGS)

# The install rules live in CMakeLists.txt; uninstall removes exactly the
# files they would install under the same PREFIX and DESTDIR.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: all
	cmake -DBUILD="$(BUILD)" -DPREFIX="$(PREFIX)" -DDESTDIR="$(DESTDIR)" -P scripts/uninstall.cmake

# Each fuzz/<Name>Fuzz.cpp runs for FUZZ_SECONDS, from its seeds in
# fuzz/corpus/<Name>; what it finds new is kept in the build, not the seeds.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 180
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DTESSALY_FUZZ=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@set -e; for source in fuzz/*Fuzz.cpp; do \
	  target=$$(basename $$source .cpp); name=$${target%Fuzz}; \
	  found=$(CURDIR)/$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$found fuzz/corpus/$$name; \
	  echo "fuzz: $$target for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/$$name- $$found $(CURDIR)/fuzz/corpus/$$name \
	    2>$(FUZZ_BUILD)/$$name.log || { tail -40 $(FUZZ_BUILD)/$$name.log; exit 1; }; \
	  grep -E "^stat::number_of_executed_units|^Done" $(FUZZ_BUILD)/$$name.log; \
	done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
