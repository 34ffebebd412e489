# px3: the two commands of the README, plus the build they share.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),ON,OFF)

# Debian packages the build and the tests need.
PACKAGES := cmake make g++ libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux \
  cups cups-filters poppler-utils man-db python3

DEMO_DIR ?= $(BUILD_DIR)/demo

.PHONY: all deps configure build program run test fuzz install clean

# make fuzz: every fuzz target of fuzz/, built with clang into FUZZ_DIR, runs
# FUZZ_SECONDS on its corpus; new inputs go to FUZZ_DIR/corpus/<name>, so the
# shipped seeds in fuzz/corpus/<name> stay as they are.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  elif command -v sudo >/dev/null; then \
	    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "missing packages:$$missing (install them as root)"; exit 1; \
	  fi; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DPX3_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program, for run: the tests and benchmarks are not waited for.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target px3

# The demo directory is kept between runs, with what the user saved and what
# the simulated set holds; a shipped data file is copied only where it is
# missing. The simulated radio set unless PX3_SERIAL names a serial device.
run: program
	mkdir -p "$(DEMO_DIR)"
	for f in data/*; do \
	  [ -e "$(DEMO_DIR)/$${f##*/}" ] || cp -r "$$f" "$(DEMO_DIR)/"; \
	done
	cd "$(DEMO_DIR)" && PX3_SERIAL=$${PX3_SERIAL:-sim} "$(abspath $(BUILD_DIR))/px3"

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Installs px3, its shipped data and its manual under PREFIX (DESTDIR, when
# set, is put in front of every path, for packaging).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

fuzz: PACKAGES += clang
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DPX3_FUZZ=ON -DPX3_TESTS=OFF -DPX3_BENCH=OFF >/dev/null
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target px3_fuzz_all
	@set -e; for target in $(FUZZ_DIR)/fuzz/px3_fuzz_*; do \
	  [ -x "$$target" ] || continue; \
	  name=$${target##*/px3_fuzz_}; \
	  mkdir -p $(FUZZ_DIR)/corpus/$$name; \
	  echo "fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  "$$target" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/ \
	    $(FUZZ_DIR)/corpus/$$name $$( [ -d fuzz/corpus/$$name ] && echo fuzz/corpus/$$name ); \
	done

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
