# Entry points for a fresh Debian machine: `make demo` and `make check` (see README.md), and the
# inner loop `make test`. tests/README.md maps the suites.
SHELL := /bin/bash
.DEFAULT_GOAL := build

GAME_EXE ?=
WINDOWS_CACHE := $(if $(GAME_EXE),-DGLOAMRIFT_GAME_EXE=$(abspath $(GAME_EXE)),)

# What a suite makes first: the build, and for a suite under Wine the template prefix too. make
# check makes them once, before its suites run side by side (with SUITE_BUILD empty).
SUITE_BUILD ?= build
SUITE_WINE_TEMPLATE = $(if $(SUITE_BUILD),wine-template)

# T selects tests of one suite by name: a part of the name for GoogleTest and Python suites,
# a pattern of the name for the Node suites (make check-silent T=NonAscii).
T ?=
gtest_selection = $(if $(T),--gtest_filter='*$(T)*')
ctest_selection = $(if $(T),-R '$(T)')
python_selection = $(if $(T),-k '$(T)')
node_selection = $(if $(T),--test-name-pattern='$(T)')

.PHONY: deps deps-installer installer build native demo test clean \
	check check-format check-build check-fuzz check-platform check-silent check-standins check-release \
	check-window check-pages check-visual bench

deps:
	@tools/dev/install-deps.sh

deps-installer:
	@tools/dev/install-deps.sh --installer

# The installer alone, and the PowerShell stand-in that makes its shortcuts under Wine: what
# `make demo` needs, without the tests.
installer: deps-installer
	cmake --preset windows -DGLOAMRIFT_TESTS=OFF $(WINDOWS_CACHE) >/dev/null
	cmake --build --preset windows --target gloamrift_setup standin_powershell

# The installer with the test programs, the stand-ins and the benchmarks.
build: deps
	cmake --preset windows -DGLOAMRIFT_TESTS=ON $(WINDOWS_CACHE) >/dev/null
	cmake --build --preset windows

native: deps
	cmake --preset native >/dev/null
	cmake --build --preset native

demo: installer
	tools/dev/demo.sh

# The inner loop: the platform-free code built natively and its unit tests, each program in one
# process (a process per test would spend most of the run starting the sanitizers).
NATIVE_TESTS := build/native/tests/unit
test: native
	$(NATIVE_TESTS)/unit_tests $(gtest_selection)
	$(NATIVE_TESTS)/powershell_parser_tests $(gtest_selection)

check-format: deps
	tools/dev/check-format.sh

# The workflow linter comes from npm, like the page tests' packages: installed here, run offline.
check-build: $(SUITE_BUILD)
	tests/build/workflows/packages.sh
	python3 -m unittest discover -s tests/build -t . -v $(python_selection)

# One Wine prefix made ready by tools/standins/wine/prefix.sh (wineboot, 15-25 s), which the
# suites under Wine clone (GLOAMRIFT_WINE_TEMPLATE) instead of each making their own. It is made
# again when the stand-ins or Wine change: Wine brings a prefix of another version up to date by
# rewriting its DLLs in place, and a clone's DLLs are hard links into the template. A second make
# decides, so that it sees the stand-ins that the build has just made.
WINE_TEMPLATE := build/wine-template
with_wine_template = GLOAMRIFT_WINE_TEMPLATE=$(CURDIR)/$(WINE_TEMPLATE)

.PHONY: wine-template
wine-template: build
	@$(MAKE) --no-print-directory $(WINE_TEMPLATE).stamp

$(WINE_TEMPLATE).stamp: tools/standins/wine/prefix.sh $(wildcard tools/standins/wine/*-standin.sh) \
		out/tools/powershell/powershell.exe out/tools/webview2/EmbeddedBrowserWebView.dll \
		$(wildcard /usr/share/wine/wine.inf)
	rm -rf $(WINE_TEMPLATE) $@
	tools/standins/wine/prefix.sh $(WINE_TEMPLATE)
	touch $@

check-platform: $(SUITE_WINE_TEMPLATE)
	$(with_wine_template) xvfb-run -a tests/platform/run.sh $(gtest_selection)

check-silent: $(SUITE_WINE_TEMPLATE)
	$(with_wine_template) xvfb-run -a python3 -m unittest discover -s tests/silent -t . -v $(python_selection)

check-standins: $(SUITE_BUILD)
	xvfb-run -a python3 -m unittest discover -s tests/standins -t . -v $(python_selection)

check-release: $(SUITE_WINE_TEMPLATE)
	$(with_wine_template) xvfb-run -a python3 -m unittest discover -s tests/release -t . -v $(python_selection)

check-window: $(SUITE_WINE_TEMPLATE)
	$(with_wine_template) tests/window/run.sh $(node_selection)

check-pages: deps
	tests/pages/run.sh $(node_selection)

# Everything: the builds one after another, then the suites in two lanes side by side
# (tools/dev/suites.sh), each suite's time printed as it ends. The lanes take about as long as
# each other: the look of the pages, a Wine suite that waits mostly on ImageMagick, runs after
# the page and build suites.
WINE_SUITES := check-platform check-silent check-standins check-release check-window
OTHER_SUITES := check-pages check-build check-visual

check: check-format test check-fuzz build wine-template
	tests/pages/packages.sh
	tools/dev/suites.sh "$(WINE_SUITES)" "$(OTHER_SUITES)"

# Pictures of every page (out/screenshots/; UI_LANG=de for one language, in
# out/screenshots/de/), the same in every language, and the check of their look against the
# references.
.PHONY: screenshots screenshots-all visual-references
UI_LANG ?=

screenshots: build
	tools/dev/screenshots/screenshots.sh $(if $(UI_LANG),--lang $(UI_LANG))

screenshots-all: build
	tools/dev/screenshots/screenshots.sh --all-languages

check-visual: $(SUITE_WINE_TEMPLATE)
	$(with_wine_template) tests/visual/check.sh

visual-references: wine-template
	$(with_wine_template) tests/visual/check.sh --refresh

# The readers of outside input under libFuzzer, each for a bounded time (tests/fuzz).
.PHONY: fuzz
fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

check-fuzz: fuzz
	ctest --preset fuzz $(ctest_selection)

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
