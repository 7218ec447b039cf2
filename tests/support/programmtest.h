// A test program whose windows run as in the program: in the program's
// application object (core/anwendung.h), so that an error which leaves the
// handler of an event is reported by the program's message and the test goes
// on to see it, with the program's style and font. Use in place of QTEST_MAIN:
//   QOR_TEST_MAIN(TestAnsichten)
#pragma once

#include <QtTest>

#include "core/anwendung.h"
#include "core/programmstil.h"
#include "core/twips.h"

#define QOR_TEST_MAIN(TestObject)                          \
    int main(int argc, char* argv[])                       \
    {                                                      \
        Anwendung app(argc, argv);                         \
        app.setAttribute(Qt::AA_Use96Dpi, true);           \
        programmstilEinrichten();                          \
        programmschriftEinrichten();                       \
        TestObject tc;                                     \
        QTEST_SET_MAIN_SOURCE_PATH                         \
        return QTest::qExec(&tc, argc, argv);              \
    }
