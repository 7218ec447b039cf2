# The two commands of QOR:
#   make run   installs what running needs, builds the program and starts it
#              (a new database is created next to the program when there is none)
#   make test  installs what testing needs besides, builds everything (tests
#              and benchmarks too) and runs every test headless
BUILD ?= build
JOBS ?= $(shell nproc)
# Only what the program needs to run: the program, its library, the helper
# that reads outside files (Access files, metafiles) under limits, the tool
# that creates a new database, the SQLite extension and the handbook QOR.PDF.
PROGRAM_TARGETS = QOR qor-leser qor-newdb qorlib qorsqlite handbuch

.PHONY: run test configure

run:
	bash scripts/install-deps.sh run
	$(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)
	./$(BUILD)/qor-newdb --if-missing $(BUILD)/QOR.mdb
	./$(BUILD)/QOR

test:
	bash scripts/install-deps.sh test
	$(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) -G Ninja
