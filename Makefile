# make run   - installs what is missing, builds, starts the program
# make test  - installs what is missing, builds everything, runs every test
# make bench - builds and runs the benchmarks

PACKAGES := g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n \
            libsqlcipher-dev libgtest-dev libbenchmark-dev fonts-liberation2
BUILD    := build
JOBS     := $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test bench build deps

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Kuruluyor:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y $$missing; \
	fi

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/ferlopro $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/store_bench --benchmark_enable_random_interleaving=true
	./$(BUILD)/bench/ledger_bench
	./$(BUILD)/bench/list_bench
	./$(BUILD)/bench/stock_bench
	./$(BUILD)/bench/list_window_bench
	./$(BUILD)/bench/document_bench
	./$(BUILD)/bench/document_window_bench
	./$(BUILD)/bench/search_bench
	./$(BUILD)/bench/till_bench
	./$(BUILD)/bench/daily_income_bench
	./$(BUILD)/bench/place_list_bench
	./$(BUILD)/bench/account_lists_bench
	./$(BUILD)/bench/typeahead_bench
	./$(BUILD)/bench/bulk_price_bench
