// Conversions used throughout the program: number and date formats, the
// numeric tests with the German decimal comma, rounding and upper-casing.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

// Formats a value: number patterns of "0" and "#" with an optional decimal
// point ("0000", "0", "0.0"; the output uses the decimal comma) and date
// patterns ("dd.mm.yyyy", "yyyy.mm.dd", "yyyyMM", "hh:mm:ss"). A value that is
// not a number stays unchanged under a number pattern; a longer number is kept.
// Numbers round half away from zero by the decimal digits the user reads: a
// text by its own digits ("120,25" -> "120,3" under "0.0"), a binary number by
// its shortest decimal form (0.05 -> "0,1").
QString Format(const QVariant& value, const QString& pattern);

// True for a number written with the decimal comma (and optional thousands
// points), surrounding blanks allowed: "12", "-3,5", " 1.234,5 ".
bool IsNumeric(const QString& text);
bool IsNumeric(const QVariant& value);

// The leading number of a text, read with "." as the decimal point and
// blanks skipped; 0 when none ("3,5" -> 3, "12abc" -> 12).
double Val(const QString& text);

// The number of a numeric text (decimal comma); throws error 13 when it is none.
double CDbl(const QString& text);

// Whole-number parts: Fix cuts toward zero, Int toward minus infinity.
double Fix(double x);
double Int(double x);

// Banker's rounding to a whole number; CInt throws error 6 beyond 16 bits,
// CLng beyond 32 bits.
double RoundHalfEven(double x);
int CInt(double x);
int CInt(const QString& text);
qint32 CLng(double x);

// Upper-casing with umlauts.
QString UCase(const QString& s);

// Null as the empty text.
QString Nz(const QVariant& v);

// Date texts.
QString dateDMY(const QDate& d);   // "dd.mm.yyyy"
QString dateYMD(const QDate& d);   // "yyyy.mm.dd"
QDate parseDMY(const QString& s);  // invalid QDate when it is none
QDate parseYMD(const QString& s);
bool IsDate(const QString& s);     // a German date "d.m.yy" / "dd.mm.yyyy"
