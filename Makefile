# The two commands of the README: `make play` and `make test`; `make web` and `make serve-web` for
# the page.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test deps build build-asan web serve-web bench bench-web clean

deps:
	scripts/install-deps

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

build-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

play: build
	./build/railrush $(ARGS)

# The page, built with emscripten; its libraries are built once from their sources (build-web/deps).
web: deps
	JOBS=$(JOBS) scripts/build-web-deps
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# Serves the page on this machine only: http://127.0.0.1:$(PORT)/
PORT ?= 8024
serve-web: web
	python3 tools/web/serve.py --port $(PORT) build-web/game/page

test: build build-asan web
	cmake --preset default -DRR_WEB_TESTS=ON >/dev/null
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	./build/bench/rr_bench

# The page's size, its frame time beside the desktop game's and its first frame on emulated 4G.
bench-web: build web
	scripts/bench-web

clean:
	rm -rf build build-asan build-web
