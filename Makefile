# Thin wrapper over CMake: `make run` builds and starts Pelverin, `make test`
# builds and runs every test, then the same suite under the sanitizers, then
# every fuzzer for a few seconds. `make fuzz` fuzzes for longer.
# `make install` (PREFIX, DESTDIR) and `make uninstall`; `make deb` builds the
# Debian package in $(DEB_DIR). Both come from their own optimised build of the
# program and its data alone, in $(RELEASE), with Debian's hardening flags.
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
WERROR ?= ON
PREFIX ?= /usr/local
# The build that is installed and packaged: no tests, optimised, hardened.
RELEASE ?= $(BUILD)/release
DEB_DIR ?= $(BUILD)
# What `make install` wrote, DESTDIR included, for `make uninstall`: the files,
# and the folders it made (which uninstall removes again when left empty).
INSTALLED ?= $(RELEASE)/installed_files.txt
# Debian's build flags (fortify, stack protector, relro, bind-now; PIE is the
# compiler's default), or plain optimisation where dpkg-buildflags is missing.
DPKG_BUILDFLAGS := $(shell command -v dpkg-buildflags 2>/dev/null)
ifneq ($(DPKG_BUILDFLAGS),)
buildflags = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1) 2>/dev/null)
RELEASE_FLAGS = -DCMAKE_BUILD_TYPE=None \
  "-DCMAKE_CXX_FLAGS=$(call buildflags,CPPFLAGS) $(call buildflags,CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(call buildflags,LDFLAGS)"
else
RELEASE_FLAGS = -DCMAKE_BUILD_TYPE=Release
endif
# Seconds each fuzzer runs: in `make fuzz`, and within `make test`.
FUZZ_TIME  ?= 60
FUZZ_SHORT ?= 5
# Keys of `make soak`.
SOAK_KEYS  ?= 1000000

# ccache, where installed, keeps what was compiled for the next build and for
# the next clone of the same sources: paths below the clone are hashed as
# relative ones and the build folder is left out of the hash, so a fresh clone
# compiles from the cache. (A cached object's debug information names the
# folder it was first compiled in.)
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
LAUNCHER := -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE)
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
endif

.PHONY: all deps test-deps build run test test-plain test-asan test-fuzz fuzz fuzz-build soak \
	asan-config bench clean release install uninstall deb

all: build

deps:
	@scripts/deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELVERIN_WERROR=$(WERROR) $(LAUNCHER)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target pelverin
	@$(BUILD)/pelverin

test-deps:
	@scripts/deps.sh --test

test-plain: test-deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan-config: test-deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DPELVERIN_WERROR=$(WERROR) -DPELVERIN_SANITIZE=ON \
	  $(LAUNCHER)

test-asan: asan-config
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# A million random keys over the whole program under the sanitizers, with
# random file faults (not part of `make test`); prints its faults and peak memory.
soak: asan-config
	cmake --build $(ASAN) -j $(JOBS) --target pelverin_soak
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 PELVERIN_SOAK_KEYS=$(SOAK_KEYS) \
	  $(ASAN)/tests/pelverin_soak

# The libFuzzer harnesses, built with clang; scripts/fuzz.sh runs them all at once.
fuzz-build: test-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPELVERIN_WERROR=$(WERROR) -DPELVERIN_FUZZ=ON -DPELVERIN_TESTS=OFF $(LAUNCHER)
	cmake --build $(FUZZ) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_TIME) $(FUZZ)

test-fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_SHORT) $(FUZZ)

test: test-plain test-asan test-fuzz

bench:
	@scripts/deps.sh --bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DPELVERIN_BENCH=ON -DPELVERIN_TESTS=OFF \
	  $(LAUNCHER)
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b; done
	@bench/batch_vs_node.sh build-bench/pelverin
	@bench/batch_ratios.sh build-bench/pelverin
	@if command -v hyperfine >/dev/null; then \
	  echo "== start-up of pelverin payment"; \
	  hyperfine -N --warmup 20 'build-bench/pelverin payment --amount 100000 --rate 8 --term 360'; \
	fi

# Compiled without ccache: an object it keeps from a build in another folder
# carries that build's paths into the program's build id, and two builds of the
# same sources would then differ.
$(RELEASE)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE) $(RELEASE_FLAGS) -DPELVERIN_TESTS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
	  -DPELVERIN_REPRODUCIBLE=ON -DPELVERIN_WERROR=$(WERROR) >/dev/null

release: deps $(RELEASE)/CMakeCache.txt
	CCACHE_DISABLE=1 cmake --build $(RELEASE) -j $(JOBS)

install: release
	@scripts/install.sh "$(RELEASE)" "$(PREFIX)" "$(DESTDIR)" "$(INSTALLED)"

uninstall:
	@scripts/uninstall.sh "$(INSTALLED)"

# The package's files are dated from the changelog's last entry, so that two
# builds of one commit give the same bytes.
deb: release
	@scripts/deps.sh --deb
	@rm -f "$(abspath $(DEB_DIR))"/pelverin_*.deb
	cd $(RELEASE) && SOURCE_DATE_EPOCH=$$(dpkg-parsechangelog -l "$(CURDIR)/packaging/changelog" -STimestamp) \
	  cpack -G DEB -B "$(abspath $(DEB_DIR))" >/dev/null
	@rm -rf "$(abspath $(DEB_DIR))/_CPack_Packages"
	@ls "$(abspath $(DEB_DIR))"/pelverin_*.deb

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) build-bench
