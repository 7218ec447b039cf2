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
    if (g_fixedNow.isValid()) return g_fixedNow.date();
    // The local date is looked up at most once a second: long runs that
    // date every row they write ask often.
    static qint64 gueltigBis = 0;
    static QDate heute;
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    if (!heute.isValid() || ms >= gueltigBis || ms < gueltigBis - 1000) {
        heute = QDate::currentDate();
        gueltigBis = ms + 1000;
    }
    return heute;
}

void setClockForTests(const QDateTime& fixedNow)
{
    g_fixedNow = fixedNow;
}
