# Entry points for a fresh Debian machine: `make demo` and `make check` (see README.md).
SHELL := /bin/bash
.DEFAULT_GOAL := build

GAME_EXE ?=
WINDOWS_CACHE := $(if $(GAME_EXE),-DGLOAMRIFT_GAME_EXE=$(abspath $(GAME_EXE)),)

.PHONY: deps build native demo check check-format check-native check-windows check-wine check-shell check-ui bench clean

deps:
	@tools/install-deps.sh

build: deps
	cmake --preset windows $(WINDOWS_CACHE) >/dev/null
	cmake --build --preset windows

native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native

demo: build
	tools/demo.sh

check-format: deps
	tools/check-format.sh

check-native: native
	ctest --preset native
	python3 -m unittest discover -s tests/build -t . -v

check-windows: build
	xvfb-run -a tests/windows/run.sh

check-wine: build
	xvfb-run -a python3 -m unittest discover -s tests/wine -t . -v

check-shell: build
	tests/shell/run.sh

check-ui: deps
	tests/ui/run.sh

check: check-format check-native check-fuzz check-windows check-wine check-shell check-ui

# The readers of outside input under libFuzzer, each for a bounded time (tests/fuzz).
.PHONY: fuzz check-fuzz
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

check-fuzz: fuzz
	ctest --preset fuzz

bench: build
	bench/install.sh

clean:
	rm -rf build out
