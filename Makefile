# The two everyday commands: `make run` and `make test`. Both install what is
# missing (scripts/setup), configure and build into build/, then run.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
PACKAGE_BUILD ?= build-package
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all setup build run test test-sanitize test-tsan fuzz bench install package clean

all: build

setup:
	@./scripts/setup

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@./scripts/run-window $(BUILD)/bin

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DQUORVEL_SANITIZE=ON -DQUORVEL_WERROR=ON \
	  -DQUORVEL_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# Several searches on one store from several threads, built alone with
# ThreadSanitizer: any data race among them fails the run.
test-tsan: setup
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DQUORVEL_TSAN=ON -DQUORVEL_WERROR=ON \
	  -DQUORVEL_BUILD_GUI=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target threads_test
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 $(TSAN_BUILD)/tests/threads_test

# Installs into PREFIX (default /usr/local), under DESTDIR when it is set.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The Debian package, from a build of its own as Debian builds: the hardening
# flags of dpkg-buildflags, quorvel-cli linked to the system's libraries, no
# tests or benchmarks. The .deb lands in $(PACKAGE_BUILD)/.
package: setup
	eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  CFLAGS="$$CPPFLAGS $$CFLAGS" CXXFLAGS="$$CPPFLAGS $$CXXFLAGS" \
	  cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=None -DQUORVEL_STATIC_CLI=OFF \
	    -DQUORVEL_BUILD_TESTS=OFF -DQUORVEL_BUILD_BENCHMARKS=OFF
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack -G DEB

fuzz: setup
	./fuzz/run $(or $(FUZZ_SECONDS),60)

bench: build
	@./bench/run

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD) $(PACKAGE_BUILD) build-fuzz build-portable
