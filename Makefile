# px3: the two commands of the README, plus the build they share.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),ON,OFF)

# Debian packages the program needs to be built; and those only the tests
# need besides (make run installs the first, make test both).
PROGRAM_PACKAGES := cmake make g++ libncurses-dev libsqlite3-dev libssl-dev \
  libtomlplusplus-dev libcsv-dev libpq-dev libxlsxwriter-dev libcpp-httplib-dev
TEST_PACKAGES := libgtest-dev libgmock-dev libbenchmark-dev tmux cups cups-filters poppler-utils \
  man-db mandoc python3 python3-jsonschema dpkg-dev lintian postgresql chromium \
  libreoffice-calc-nogui chromium-driver python3-selenium
PACKAGES := $(PROGRAM_PACKAGES) $(TEST_PACKAGES)

DEMO_DIR ?= $(BUILD_DIR)/demo

.PHONY: all deps configure build program run test fuzz release install uninstall deb clean

# make fuzz: every fuzz target of fuzz/, built with clang 16 into FUZZ_DIR, runs
# FUZZ_SECONDS on its corpus; new inputs go to FUZZ_DIR/corpus/<name>, so the
# shipped seeds in fuzz/corpus/<name> stay as they are.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

all: build

deps:
	@installed=" $$(dpkg-query -W -f='$${db:Status-Abbrev}$${Package} ' $(PACKAGES) 2>/dev/null) "; \
	missing=""; \
	for p in $(PACKAGES); do \
	  case "$$installed" in *" ii $$p "*) ;; *) missing="$$missing $$p" ;; esac; \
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

# Configured when there is no build tree or the warnings setting changed;
# the build configures again by itself when a CMake file changes.
configure: deps
	@{ [ -f $(BUILD_DIR)/Makefile ] || [ -f $(BUILD_DIR)/build.ninja ]; } && grep -qx 'PX3_WERROR:BOOL=$(WERROR)' $(BUILD_DIR)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD_DIR) -DPX3_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program (px3, and px3-board that px3 board runs), for run: the tests and benchmarks are not waited for,
# nor the packages only they need installed, and nothing is asked of the
# build when no source of the program (src/, sim/, the CMake files) changed
# since it was last built here.
program run: PACKAGES := $(PROGRAM_PACKAGES)
PROGRAM_BUILT := $(BUILD_DIR)/.program-built
program: configure
	@[ -f $(PROGRAM_BUILT) ] && [ -x $(BUILD_DIR)/px3 ] && [ -x $(BUILD_DIR)/px3-board ] && \
	  [ -z "$$(find src sim cmake CMakeLists.txt $(BUILD_DIR)/CMakeCache.txt -newer $(PROGRAM_BUILT) -print -quit)" ] || \
	  { cmake --build $(BUILD_DIR) -j $(JOBS) --target px3 --target px3-board && touch $(PROGRAM_BUILT); }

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

# make install puts px3 (stripped), its shipped data, its manual page and
# its copyright under PREFIX (DESTDIR, when set, is put in front of every
# path); make uninstall, with the same DESTDIR, removes what it wrote. Both work on a build of the
# program alone in RELEASE_DIR, and install no package: cmake and a
# compiler must be there (make run installs them).
PREFIX ?= /usr/local
RELEASE_DIR ?= $(BUILD_DIR)/release

release:
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DPX3_TESTS=OFF -DPX3_BENCH=OFF \
	  -DPX3_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target px3 --target px3-board

install: release
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX) --strip

uninstall:
	@manifest="$(RELEASE_DIR)/install_manifest.txt"; \
	if [ ! -f "$$manifest" ]; then echo "nothing installed from $(RELEASE_DIR)"; exit 1; fi; \
	while IFS= read -r file || [ -n "$$file" ]; do \
	  file="$(DESTDIR)$$file"; \
	  rm -f -- "$$file" && echo "removed $$file"; \
	  folder=$$(dirname -- "$$file"); \
	  case "$$folder" in */px3) rmdir -- "$$folder" 2>/dev/null || true;; esac; \
	done <"$$manifest"; \
	rm -f -- "$$manifest"

# make deb: a Debian package of what make install puts under /usr, in
# RELEASE_DIR/packages/ (CPack; dpkg-shlibdeps computes its dependencies).
deb: PREFIX := /usr
deb: PACKAGES := $(PROGRAM_PACKAGES) dpkg-dev
deb: deps release
	cd $(RELEASE_DIR) && cpack -G DEB >/dev/null
	@ls $(RELEASE_DIR)/packages/*.deb

# clang 16: clang 14, Debian's default, crashes on some of px3's literals.
fuzz: PACKAGES += clang-16 libclang-rt-16-dev
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-16 -DPX3_FUZZ=ON -DPX3_TESTS=OFF -DPX3_BENCH=OFF >/dev/null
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
