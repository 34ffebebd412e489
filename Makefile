# px3: the two commands of the README, plus the build they share.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WERROR := $(if $(CI),ON,OFF)

# Debian packages the build and the tests need.
PACKAGES := cmake make g++ libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux \
  cups cups-filters poppler-utils man-db

.PHONY: all deps build run test install clean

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

build: deps
	cmake -S . -B $(BUILD_DIR) -DPX3_WERROR=$(WERROR) >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS)

# A fresh demo directory with the shipped data files; the simulated radio set
# unless PX3_SERIAL names a serial device.
run: build
	rm -rf $(BUILD_DIR)/demo
	cp -r data $(BUILD_DIR)/demo
	cd $(BUILD_DIR)/demo && PX3_SERIAL=$${PX3_SERIAL:-sim} ../px3

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Installs px3, its shipped data and its manual under PREFIX (DESTDIR, when
# set, is put in front of every path, for packaging).
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR)
