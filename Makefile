# Thin wrapper over CMake. `make` builds build/tessaly; `make run` starts it
# here; `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
# Flags given to an already configured build reach its cache too.
APPLY_FLAGS = $(if $(CMAKE_FLAGS),cmake -S . -B $(BUILD) $(CMAKE_FLAGS))

.PHONY: all deps run test asan-test bench clean configure

all: $(BUILD)/Makefile
	$(APPLY_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tessaly

$(BUILD)/Makefile:
	@scripts/install-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: $(BUILD)/Makefile

deps:
	@scripts/install-deps

run: all
	./$(BUILD)/tessaly

test: deps $(BUILD)/Makefile
	$(APPLY_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure

asan-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSALY_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure

bench: $(BUILD)/Makefile
	$(APPLY_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tessaly_bench
	./$(BUILD)/tessaly_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
