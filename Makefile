# Two entry points for a fresh machine:
#   make demo  - install what is missing, build, run VESTOR against its built-in receiver simulator
#   make test  - install what is missing, build with sanitizers and warnings as errors, run every test
#   make test-clang - the same build with clang, running the unit and rig tests (CI runs both,
#                so that the program and the simulator behave the same under either compiler)
#   make install [PREFIX=/usr/local] [DESTDIR=...] - install the programs, man pages and README
#   make deb   - the Debian package, in build-deb/
#   make fuzz  - build the fuzz targets with clang and run each for FUZZ_SECONDS (default 20)
#   make fuzz-long - the same for FUZZ_LONG_SECONDS each (default 400: about an hour in all)
#   make tsan  - build the unit tests with ThreadSanitizer and run the threaded ones
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
TEST_BUILD ?= build-test
CLANG_BUILD ?= build-clang
BENCH_BUILD ?= build-bench
FUZZ_SECONDS ?= 20
FUZZ_LONG_SECONDS ?= 400
DEB_BUILD ?= build-deb
PREFIX ?= /usr/local

.PHONY: setup build demo run test test-clang bench fuzz fuzz-long tsan install deb clean

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTOR_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	$(BUILD)/vestor --demo

run: build
	$(BUILD)/vestor $(ARGS)

test: setup
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVESTOR_WERROR=ON -DVESTOR_SANITIZE=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

test-clang: setup
	cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DVESTOR_WERROR=ON -DVESTOR_SANITIZE=ON
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^(e2e|install)[.]' $(CTEST_ARGS)

bench: setup
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DVESTOR_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/*_bench; do echo "== $$b"; $$b; done
	@echo "== bench/demo_idle_cpu.sh"; bash bench/demo_idle_cpu.sh $(BENCH_BUILD)/vestor 30

fuzz: setup
	JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_SECONDS)

# CI's 20 s a target finds the shallow faults; a control byte in a report deep in a sentence
# handler took a 20-minute run. Run this before a release and keep what it finds.
fuzz-long: setup
	JOBS=$(JOBS) bash scripts/fuzz.sh $(FUZZ_LONG_SECONDS)

tsan: setup
	JOBS=$(JOBS) bash scripts/tsan.sh

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: setup
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DVESTOR_TESTS=OFF
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	@ls $(DEB_BUILD)/*.deb

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD) $(BENCH_BUILD) $(DEB_BUILD) build-fuzz build-tsan
