# Two entry points: `make run` (build and start the program on the sample database)
# and `make test` (build and run every test, then run them all again built with AddressSanitizer,
# its leak checker and UBSan: `make test-sanitized` alone). Both install what a fresh Debian 12 lacks.
BUILD ?= build
SANITIZED_BUILD ?= build-asan
PACKAGES = build-essential cmake ninja-build qt6-base-dev qt6-svg-dev libgl1-mesa-dev \
           libsqlite3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev \
           fonts-liberation2 qt6-translations-l10n qt6-tools-dev qt6-l10n-tools xvfb xauth poppler-utils
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: deps configure build run test test-sanitized clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD)

run: build
	cd $(BUILD) && ./velmora-torva

test: build
	cd $(BUILD) && env XDG_CONFIG_HOME=$$(mktemp -d) XDG_RUNTIME_DIR=$$(mktemp -d) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure --timeout 300 -j2
	$(MAKE) test-sanitized

# Any sanitizer report fails its test: a use-after-free, a leak (only leaks inside system
# libraries are suppressed, see the file) or undefined behaviour.
test-sanitized: deps
	@[ -f $(SANITIZED_BUILD)/build.ninja ] || cmake -S . -B $(SANITIZED_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON
	cmake --build $(SANITIZED_BUILD)
	cd $(SANITIZED_BUILD) && env XDG_CONFIG_HOME=$$(mktemp -d) XDG_RUNTIME_DIR=$$(mktemp -d) QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure --timeout 600 -j2

clean:
	rm -rf $(BUILD) $(SANITIZED_BUILD)
