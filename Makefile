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

.PHONY: all deps run test asan-test bench clean configure install uninstall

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

bench: $(BUILD)/Makefile
	$(APPLY_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target tessaly_bench
	./$(BUILD)/tessaly_bench

# The install rules live in CMakeLists.txt; uninstall removes exactly the
# files they would install under the same PREFIX and DESTDIR.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: all
	cmake -DBUILD="$(BUILD)" -DPREFIX="$(PREFIX)" -DDESTDIR="$(DESTDIR)" -P scripts/uninstall.cmake

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
