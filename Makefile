# make play           builds everything and starts the game from build/play
# make check          builds everything and runs every test (fuzz corpora, unit tests under the
#                     sanitizers, unit, crash-kill, end-to-end and desktop tests, the Debian
#                     package and its launcher), as many tests at once as the machine allows
# make check-release  builds the game and the unit tests in Debug, as it is and with the flags of
#                     a Debian package build, and runs the unit tests
# make check-tsan     builds the game and the tests with ThreadSanitizer and runs the unit,
#                     end-to-end and desktop tests
# make soak           the soak test alone, SOAK_SECONDS (default 300) over each of its places
# make package        builds build/kalevrin_<version>_<arch>.deb
# make screenshots    runs the game under Xvfb and saves its pictures in docs/screenshots/
# make bench-startup  the start-up benchmark: exec -> first frame of the game against a bare
#                     program of the library, under Xvfb with openbox at depths 16 and 24
# make bench-desktop  the game in real windows at scales 1, 2 and 3: press to repaint, idle
#                     processor and memory, clicks on covered cells beside a bare program of
#                     the library, exec to first picture; in one run
# make fuzz           runs each fuzz harness for FUZZ_SECONDS (default 60) and keeps the inputs
#                     that reach new code in tests/fuzz/corpus/
# All of them install the Debian packages they need first (as root, on Debian 12).

PACKAGES := g++ cmake make pkg-config liballegro4-dev libgtest-dev libbenchmark-dev libpng-dev \
            xvfb libx11-dev libxtst-dev libxres-dev libxfixes-dev libxxf86vm-dev x11-utils \
            x11-xkb-utils xfonts-base openbox gdb \
            clang libclang-rt-14-dev clang-format \
            dpkg-dev file lintian desktop-file-utils appstream man-db groff-base
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Tests run at once: one a core, as far as memory allows. Each end-to-end and desktop test has
# an X server, a window manager and a game of its own, about 200 MB at their peak: 512 MB of
# available memory a test leaves room for everything else.
TEST_JOBS := $(shell mb=$$(awk '/^MemAvailable:/ { print int($$2 / 1024) }' /proc/meminfo 2>/dev/null); \
                     jobs=$(JOBS); [ -n "$$mb" ] && [ $$((mb / 512)) -lt $$jobs ] && jobs=$$((mb / 512)); \
                     echo $$((jobs > 0 ? jobs : 1)))
CTEST := ctest --output-on-failure -j $(TEST_JOBS)
# The soak test moves the pointer for this many seconds over each of its three places in the
# checks; make soak runs it for SOAK_SECONDS.
CHECK_SOAK_SECONDS := 10
SOAK_SECONDS ?= 300
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# The project's own trees treat warnings as errors.
TREE_OPTIONS := -DKALEVRIN_WERROR=ON
# Only what a build type needs to show that it builds and passes the unit tests.
SMALL_TREE := $(TREE_OPTIONS) -DKALEVRIN_E2E=OFF -DKALEVRIN_BENCH=OFF

# The compiler and linker flags of a Debian package build, hardening included (fortify, stack
# protector, relro, now). Expanded in the recipes, so dpkg-buildflags runs after deps.
BUILDFLAGS := DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
DPKG_FLAGS = -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CPPFLAGS) $$($(BUILDFLAGS) CXXFLAGS)" \
             -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"

# The package tree: Release with the package flags; it also runs the unit and package tests.
PACKAGE_TREE := build-package
PACKAGE_OPTIONS = $(SMALL_TREE) -DKALEVRIN_PACKAGE_TESTS=ON -DCMAKE_BUILD_TYPE=Release \
                  $(DPKG_FLAGS)

FUZZ_SECONDS ?= 60
FUZZ_HARNESSES := hall_of_fame preferences guess_free datafile_check

# $(call unit_tree,DIR,CMAKE OPTIONS): configures DIR, builds the game and the unit tests and
# runs them.
define unit_tree
cmake -S . -B $(1) $(SMALL_TREE) $(2)
cmake --build $(1) -j $(JOBS) --target kalevrin unit_tests pure_unit_tests
cd $(1) && $(CTEST) -L unit
endef

.PHONY: all deps build play check check-release check-tsan soak package package-tree screenshots \
        fuzz fuzz-build check-asan-e2e bench bench-startup bench-desktop format clean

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
	cmake -S . -B build $(TREE_OPTIONS)
	cmake --build build -j $(JOBS)

play: build
	cd build/play && ../kalevrin

check: deps fuzz-build
	cd build-fuzz && $(CTEST) -L fuzz
	cmake -S . -B build-asan $(SMALL_TREE) -DKALEVRIN_SANITIZE=ON
	cmake --build build-asan -j $(JOBS) --target unit_tests pure_unit_tests
	cd build-asan && $(CTEST) -L unit
	cmake -S . -B build $(TREE_OPTIONS)
	cmake --build build -j $(JOBS)
	cd build && KALEVRIN_SOAK_SECONDS=$(CHECK_SOAK_SECONDS) $(CTEST)
	$(MAKE) package-tree
	cd $(PACKAGE_TREE) && $(CTEST) -L 'unit|package'

# The build types that make check leaves out: it builds RelWithDebInfo as it is (build) and
# Release with the package flags (build-package); Release as it is differs from that only by
# what the package flags add (fortify, the stack protector, format and date warnings, debug
# information, relro, now), which takes no check away. Debug is the one build without
# optimisation. With the package flags a build type adds only -g to their -O2, or
# -O2 -g -DNDEBUG for RelWithDebInfo: nothing the game and its tests compile depends on
# NDEBUG, so Debug there stands for RelWithDebInfo too, and for a Debian build with the flags
# alone (build type None).
check-release: deps
	$(call unit_tree,build-debug,-DCMAKE_BUILD_TYPE=Debug)
	$(call unit_tree,build-debug-dpkg,-DCMAKE_BUILD_TYPE=Debug $(DPKG_FLAGS))

# ThreadSanitizer over the game, the unit tests and the tests that start the game. The library
# is not instrumented: tests/tsan/suppressions.txt names the races inside it that the game
# cannot reach. Every report also lands in build-tsan/tsan-reports/, and one there fails the
# check even where no test looked at the status of the program that made it. The test that
# starts the game in 16 MB of address space is left out: the sanitizer's own library does not
# fit in it.
TSAN_TREE := build-tsan
check-tsan: deps
	cmake -S . -B $(TSAN_TREE) $(TREE_OPTIONS) -DKALEVRIN_BENCH=OFF -DKALEVRIN_TSAN=ON
	cmake --build $(TSAN_TREE) -j $(JOBS) --target kalevrin unit_tests pure_unit_tests e2e_tests \
	    desktop_tests
	rm -rf $(TSAN_TREE)/tsan-reports && mkdir -p $(TSAN_TREE)/tsan-reports
	cd $(TSAN_TREE) && KALEVRIN_SOAK_SECONDS=$(CHECK_SOAK_SECONDS) \
	    $(CTEST) -L 'unit|e2e|desktop' -E '^ResourceLimits\.LittleMemory'
	@if [ -n "$$(ls -A $(TSAN_TREE)/tsan-reports)" ]; then \
	  cat $(TSAN_TREE)/tsan-reports/*; echo "ThreadSanitizer reported the above"; exit 1; \
	fi

# The soak test alone, for SOAK_SECONDS over each of its places (make check gives it
# CHECK_SOAK_SECONDS). Run straight, not through CTest, whose time limit is the other tests'.
soak: build
	cd build && KALEVRIN_SOAK_SECONDS=$(SOAK_SECONDS) tests/e2e_tests --gtest_filter='Soak.*'

package-tree: deps
	cmake -S . -B $(PACKAGE_TREE) $(PACKAGE_OPTIONS)
	cmake --build $(PACKAGE_TREE) -j $(JOBS)

package: package-tree
	rm -f $(PACKAGE_TREE)/kalevrin_*.deb build/kalevrin_*.deb
	cd $(PACKAGE_TREE) && cpack -G DEB
	mkdir -p build
	cp $(PACKAGE_TREE)/kalevrin_*.deb build/
	@echo "Written: $$(ls build/kalevrin_*.deb)"

# The pictures of the README and the package, taken from the game itself: scripted scenes on a
# depth-24 Xvfb. The end-to-end tests compare the game with them.
screenshots: deps
	cmake -S . -B build $(TREE_OPTIONS)
	cmake --build build -j $(JOBS) --target make_screenshots
	build/tests/make_screenshots docs/screenshots

# The harnesses, built with clang and its sanitizers.
fuzz-build: deps
	cmake -S . -B build-fuzz $(SMALL_TREE) -DCMAKE_CXX_COMPILER=clang++ -DKALEVRIN_FUZZ=ON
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
	cmake -S . -B build-asan-e2e $(TREE_OPTIONS) -DKALEVRIN_SANITIZE=ON -DKALEVRIN_BENCH=OFF
	cmake --build build-asan-e2e -j $(JOBS) --target e2e_tests
	cd build-asan-e2e && KALEVRIN_SOAK_SECONDS=$(CHECK_SOAK_SECONDS) $(CTEST) -L e2e

bench: build
	build/bench/kalevrin_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

# A tree of its own: the game there writes the moment of its first frame (KALEVRIN_STARTUP_STAMP).
bench-startup: deps
	cmake -S . -B build-startup $(TREE_OPTIONS) -DKALEVRIN_STARTUP_STAMP=ON
	cmake --build build-startup -j $(JOBS) --target kalevrin startup_floor startup_bench
	build-startup/bench/startup_bench

# The game in real windows (Xvfb, openbox) at scales 1, 2 and 3, in one run.
bench-desktop: build
	build/bench/kalevrin_desktop_bench --benchmark_repetitions=5 \
	    --benchmark_report_aggregates_only=true

format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-*
