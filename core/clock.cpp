#include "core/clock.h"

namespace {
QDateTime g_fixedNow;
}

QDateTime Now()
{
    return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void setClockForTests(const QDateTime& fixedNow)
{
    g_fixedNow = fixedNow;
}
