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
	python3 -m unittest tests.build.test_hardening -v

check-wine: build
	xvfb-run -a python3 -m unittest discover -s tests/wine -t . -v

check-shell: build
	tests/shell/run.sh

check-ui: deps
	tests/ui/run.sh

check: check-format check-native check-fuzz check-windows check-wine check-shell check-ui check-visual

# Pictures of every page (out/screenshots/; UI_LANG=de for one language, in
# out/screenshots/de/), the same in every language, and the check of their look against the
# references.
.PHONY: screenshots screenshots-all check-visual visual-references
UI_LANG ?=

screenshots: build
	tools/screenshots/screenshots.sh $(if $(UI_LANG),--lang $(UI_LANG))

screenshots-all: build
	tools/screenshots/screenshots.sh --all-languages

check-visual: build
	tests/visual/check.sh

visual-references: build
	tests/visual/check.sh --refresh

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

# A release in out/release/ (README.md, "Releasing"): the installer, signed when SIGN_PFX and
# SIGN_PASSWORD_FILE name a certificate (with a time stamp from SIGN_TIMESTAMP_URL, or none on
# purpose with SIGN_NO_TIMESTAMP=1), with SHA256SUMS and, given INSTALLER_URL, a winget manifest
# set. The settings may also come from the environment. The build and the manifests' release
# date take the same source date.
SIGN_PFX ?=
SIGN_PASSWORD_FILE ?=
SIGN_TIMESTAMP_URL ?=
SIGN_NO_TIMESTAMP ?=
INSTALLER_URL ?=

.PHONY: release
release: deps
	cmake --preset windows $(WINDOWS_CACHE) >/dev/null
	export SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null || echo 0)}; \
	  cmake --build --preset windows --target gloamrift_setup && \
	  SIGN_PFX='$(SIGN_PFX)' SIGN_PASSWORD_FILE='$(SIGN_PASSWORD_FILE)' SIGN_TIMESTAMP_URL='$(SIGN_TIMESTAMP_URL)' \
	  SIGN_NO_TIMESTAMP='$(SIGN_NO_TIMESTAMP)' INSTALLER_URL='$(INSTALLER_URL)' tools/release/package.py
