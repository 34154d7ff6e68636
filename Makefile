# Quick start: `make run` builds and starts the utility, `make test` builds and
# runs every test. Both install missing Debian packages first.
# SANITIZE=address (with undefined behaviour) or SANITIZE=thread selects a
# sanitizer build in its own folder, e.g. `make test SANITIZE=address`.

SANITIZE ?=
BUILD_DIR ?= build$(if $(SANITIZE),-$(SANITIZE))
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
RUN_ARGS ?=

# The sanitizer runtimes' settings hold for everything built and run here,
# including the test listing that runs at build time.
ifeq ($(SANITIZE),thread)
export TSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/sanitizer/tsan.supp
endif

.PHONY: all deps configure build run test bench fuzz package format clean

all: build

deps:
	@./tools/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKEYLUME_SANITIZE=$(SANITIZE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	@./tools/run-keylume.sh $(BUILD_DIR) $(RUN_ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure --parallel $(JOBS) --timeout 300

bench: build
	@./tools/run-benchmarks.sh $(BUILD_DIR)

# Each fuzz target for FUZZ_SECONDS seconds (clang and libFuzzer, own build folder).
FUZZ_SECONDS ?= 60
fuzz: deps
	@./tools/run-fuzz.sh $(FUZZ_SECONDS)

# The Debian package of a release build, checked with lintian.
package: BUILD_TYPE = Release
package: BUILD_DIR = build-package
package: build
	@./tools/install-deps.sh lintian appstream
	@rm -f $(BUILD_DIR)/keylume_*.deb
	@cd $(BUILD_DIR) && cpack -G DEB >/dev/null
	@ls -1 $(BUILD_DIR)/keylume_*.deb
	@appstreamcli validate --no-net packaging/org.keylume.Keylume.metainfo.xml
	@lintian --fail-on error $(BUILD_DIR)/keylume_*.deb

format:
	@./tools/install-deps.sh clang-format
	@find app device protocol settings keys ui tests bench tools -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	@rm -rf build build-address build-thread build-package build-fuzz
