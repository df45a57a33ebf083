# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test deps build build-asan bench clean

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

test: build build-asan
	ctest --preset default -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: build
	./build/bench/rr_bench

clean:
	rm -rf build build-asan
