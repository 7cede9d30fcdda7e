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

check: check-format check-native check-windows check-wine check-shell check-ui check-visual

# Pictures of every page (out/screenshots/), and the check of their look against the references.
.PHONY: screenshots check-visual visual-references

screenshots: build
	tools/screenshots/screenshots.sh

check-visual: build
	tests/visual/check.sh

visual-references: build
	tests/visual/check.sh --refresh

bench: build
	bench/install.sh

clean:
	rm -rf build out
