# make play   builds everything and starts the game from build/play
# make check  builds everything and runs every test (unit, sanitizers, end-to-end)
# Both install the Debian packages they need first (as root, on Debian 12).

PACKAGES := g++ cmake make pkg-config liballegro4-dev libgtest-dev libbenchmark-dev \
            xvfb libx11-dev libxtst-dev x11-utils xfonts-base
JOBS := $(shell nproc 2>/dev/null || echo 2)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build play check bench format clean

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
	cmake -S . -B build -DKALEVRIN_WERROR=ON
	cmake --build build -j $(JOBS)

play: build
	cd build/play && ../kalevrin

check: deps
	cmake -S . -B build-asan -DKALEVRIN_WERROR=ON -DKALEVRIN_SANITIZE=ON -DKALEVRIN_E2E=OFF -DKALEVRIN_BENCH=OFF
	cmake --build build-asan -j $(JOBS) --target unit_tests
	cd build-asan && ctest -L unit --output-on-failure
	cmake -S . -B build -DKALEVRIN_WERROR=ON
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure

bench: build
	build/bench/kalevrin_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan
