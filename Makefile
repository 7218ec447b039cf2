# The two commands of QOR:
#   make run   builds the program and starts it (a new database is created
#              next to the program when there is none)
#   make test  builds everything and runs every test headless
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test deps build

run: build
	./$(BUILD)/qor-newdb --if-missing $(BUILD)/QOR.mdb
	./$(BUILD)/QOR

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)
