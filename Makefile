# The two commands of QOR:
#   make run   installs what running needs, builds the program and starts it
#              (at the first set-up a new database is created next to the program)
#   make test  installs what testing needs besides, builds everything (tests
#              and benchmarks too) and runs every test headless
BUILD ?= build
JOBS ?= $(shell nproc)
# Only what the program needs to run: the program, its library, the helper
# that reads outside files (Access files, metafiles) under limits, the tool
# that creates a new database, the SQLite extension and the handbook QOR.PDF.
PROGRAM_TARGETS = QOR qor-leser qor-newdb qorlib qorsqlite handbuch
# The program folder, which holds the plant's database QOR.mdb, and the tool
# that creates a new one (the test of the first set-up points both elsewhere).
PROGRAMMORDNER ?= $(BUILD)
QOR_NEWDB ?= ./$(BUILD)/qor-newdb

.PHONY: run test configure datenbank

run:
	bash scripts/install-deps.sh run
	$(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAM_TARGETS)
	$(MAKE) --no-print-directory datenbank
	./$(BUILD)/QOR

# The database of the first set-up: created only when the program folder
# holds neither QOR.mdb nor a monthly copy QOR_yyyymm.mdb. A lost QOR.mdb is
# never replaced by an empty plant: the program then starts and says 3024.
datenbank:
	$(QOR_NEWDB) --if-missing $(PROGRAMMORDNER)/QOR.mdb

test:
	bash scripts/install-deps.sh test
	$(MAKE) configure
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

configure:
	cmake -S . -B $(BUILD) -G Ninja
