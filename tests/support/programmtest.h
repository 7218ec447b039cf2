// A test program whose windows run as in the program: in the program's
// application object (core/anwendung.h), so that an error which leaves the
// handler of an event is reported by the program's message and the test goes
// on to see it, with the program's style and font. Use in place of QTEST_MAIN:
//   QOR_TEST_MAIN(TestAnsichten)
// or, when the test has the database held by another process:
//   QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestGehalten)
#pragma once

#include <QtTest>

#include "core/anwendung.h"
#include "core/programmstil.h"
#include "core/twips.h"
#include "tests/support/testsupport.h"

#define QOR_TEST_MAIN(TestObject)                          \
    int main(int argc, char* argv[])                       \
    {                                                      \
        QOR_TEST_MAIN_RUMPF(TestObject)                    \
    }

// The same for a test in which another process holds the database for a
// moment (qortest::DatabaseHolder): that process is the test program,
// started again, which holds the database and ends.
#define QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestObject)          \
    int main(int argc, char* argv[])                           \
    {                                                          \
        if (qortest::holdDatabaseIfAsked(argc, argv)) return 0; \
        QOR_TEST_MAIN_RUMPF(TestObject)                        \
    }

#define QOR_TEST_MAIN_RUMPF(TestObject)                    \
    Anwendung app(argc, argv);                             \
    app.setAttribute(Qt::AA_Use96Dpi, true);               \
    programmstilEinrichten();                              \
    programmschriftEinrichten();                           \
    TestObject tc;                                         \
    QTEST_SET_MAIN_SOURCE_PATH                             \
    return QTest::qExec(&tc, argc, argv);
