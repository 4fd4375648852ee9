# make play   builds everything and starts the game from build/play
# make check  builds everything and runs every test (unit, sanitizers, fuzz corpora,
#             crash-kill, end-to-end)
# make fuzz   runs each fuzz harness for FUZZ_SECONDS (default 60) and keeps the inputs that
#             reach new code in tests/fuzz/corpus/
# Both install the Debian packages they need first (as root, on Debian 12).

PACKAGES := g++ cmake make pkg-config liballegro4-dev libgtest-dev libbenchmark-dev \
            xvfb libx11-dev libxtst-dev libxres-dev x11-utils xfonts-base gdb \
            clang libclang-rt-14-dev clang-format
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build play check fuzz fuzz-build check-asan-e2e bench format clean

FUZZ_SECONDS ?= 60
FUZZ_HARNESSES := hall_of_fame preferences datafile_check

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B build
	cmake --build build -j $(JOBS)

play: build
	cd build/play && ../kalevrin

check: deps fuzz-build
	cd build-fuzz && ctest -L fuzz --output-on-failure
	cmake -S . -B build-asan -DKALEVRIN_SANITIZE=ON -DKALEVRIN_E2E=OFF -DKALEVRIN_BENCH=OFF
	cmake --build build-asan -j $(JOBS) --target unit_tests
	cd build-asan && ctest -L unit --output-on-failure
	cmake -S . -B build
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure

# The harnesses, built with clang and its sanitizers.
fuzz-build: deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKALEVRIN_FUZZ=ON \
	      -DKALEVRIN_E2E=OFF -DKALEVRIN_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS) --target fuzz_harnesses

# Each harness fuzzes into a scratch corpus, starting from the committed one; then only the
# inputs that reach code the committed corpus does not are merged into it.
fuzz: fuzz-build
	@for h in $(FUZZ_HARNESSES); do \
	  mkdir -p build-fuzz/grown/$$h build-fuzz/findings && \
	  echo "== $$h: $(FUZZ_SECONDS) s" && \
	  build-fuzz/tests/fuzz/fuzz_$$h -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	      -artifact_prefix=build-fuzz/findings/$$h- build-fuzz/grown/$$h tests/fuzz/corpus/$$h \
	      || exit 1; \
	  build-fuzz/tests/fuzz/fuzz_$$h -merge=1 tests/fuzz/corpus/$$h build-fuzz/grown/$$h \
	      2>&1 | grep -E 'MERGE-OUTER: [0-9]+ new files' || exit 1; \
	done

# The end-to-end tests against a game built with AddressSanitizer and UBSan.
check-asan-e2e: deps
	cmake -S . -B build-asan-e2e -DKALEVRIN_SANITIZE=ON -DKALEVRIN_E2E=ON -DKALEVRIN_BENCH=OFF
	cmake --build build-asan-e2e -j $(JOBS) --target e2e_tests
	cd build-asan-e2e && ctest -L e2e --output-on-failure

bench: build
	build/bench/kalevrin_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-fuzz build-asan-e2e
