# make test   set up a fresh Debian machine, build, run every test
# make demo   set up, build and start Tabulon
# make asan   headless libraries and their tests under ASan + UBSan
# make install-check  every installed header compiles alone, against the installed package
# make tsan   the threaded numeric tests under ThreadSanitizer
# make bench  build and run the benchmarks
# make bench-table  run peers_bench and write its table into bench/README.md
# make fuzz   build the libFuzzer targets with clang and run each for FUZZ_SECONDS
# make format / make format-check   apply / check clang-format on every C++ file
# make commit-check   commit subjects of at most 72 characters

# Every Debian package the project needs, in one list.
PACKAGES := g++ cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            libopenblas-dev liblapacke-dev qt6-base-dev libqcustomplot-dev \
            libboost-dev libeigen3-dev xvfb xauth clang clang-format libclang-rt-14-dev fonts-liberation2 \
            locales
# The peers of bench/peers_bench (numpy, SciPy, statsmodels in an embedded
# interpreter), installed by `make bench-table` only.
PEER_PACKAGES := libpython3-dev python3-numpy python3-scipy python3-statsmodels

BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS       ?= $(shell nproc)
# WERROR=ON makes every compiler warning an error (.ci/run sets it).
WERROR     ?= OFF
SUDO       := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build test install-check demo asan tsan bench bench-table fuzz clean format format-check commit-check

all: build

deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing missing Debian packages:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi
	@# The comma-decimal locale test runs under de_DE.UTF-8 (skipped without it).
	@locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' || { \
	  echo "Generating the de_DE.UTF-8 locale"; $(SUDO) localedef -i de_DE -f UTF-8 de_DE.UTF-8 || \
	  echo "de_DE.UTF-8 could not be generated: the comma-decimal locale test skips"; }

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DORB_WERROR=$(WERROR)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install-check: build
	scripts/check-installed.sh $(BUILD)

# Only what the program needs (its libraries and data files), so the window
# comes as soon as they are built; `make test` builds the rest.
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target Tabulon demo-data
	@scripts/run-demo.sh $(BUILD)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORB_WERROR=$(WERROR) \
	  -DORB_SANITIZE=ON -DORB_GUI=OFF -DORB_BENCH=OFF

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

$(TSAN_BUILD)/build.ninja:
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORB_WERROR=$(WERROR) \
	  -DORB_TSAN=ON -DORB_GUI=OFF -DORB_TESTS=OFF -DORB_BENCH=OFF

tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target numeric_tsan_tests
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ctest --test-dir $(TSAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && { echo "== $$b"; "$$b"; }; done

bench-table: EXTRA_PACKAGES := $(PEER_PACKAGES)
bench-table: build
	scripts/bench-table.py $(BUILD)

$(FUZZ_BUILD)/build.ninja:
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DORB_FUZZ=ON -DORB_GUI=OFF -DORB_TESTS=OFF -DORB_BENCH=OFF

fuzz: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

commit-check:
	@scripts/check-commit-subjects.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
