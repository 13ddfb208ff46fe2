# 知行岛 — see README.md
SHELL := /bin/bash
BUILD := build
EXE := $(BUILD)/qurel-interview-assistant

.PHONY: setup build interface host run service lint test bench eval package clean

setup:
	@scripts/setup.sh

interface: setup
	npx vite build --config interface/vite.config.ts --logLevel warn

host: interface
	cmake -S host -B $(BUILD)/cmake -DCMAKE_BUILD_TYPE=Release -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=$(abspath $(BUILD)) > /dev/null
	cmake --build $(BUILD)/cmake -j2

build: host

run: build
	@scripts/run.sh

service: interface
	@npx tsx local-service/src/main.ts

lint: setup
	npx eslint .

test: build
	@scripts/test.sh

bench: build
	@scripts/bench.sh

eval: setup
	@npx tsx scripts/eval.mts

package: interface
	@scripts/package.sh

clean:
	rm -rf $(BUILD) interface/dist
