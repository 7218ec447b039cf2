// The program's clock. Tests set a fixed "now".
#pragma once

#include <QDate>
#include <QDateTime>

QDateTime Now();
QDate Today();

void setClockForTests(const QDateTime& fixedNow);   // an invalid value restores the real clock
