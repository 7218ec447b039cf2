// How the sheets print a quantity or a time that the database holds as text
// (material quantities, planned and working times: digits with the decimal
// comma, up to the field's size).
#pragma once

#include <QString>

namespace print {

// The number as precisely as it is stored: every decimal it holds, at least
// one ("0,05" -> "0,05", "12,25" -> "12,25", "30" -> "30,0", "2,50" -> "2,50"),
// with the decimal comma, leading zeros and thousands points left out, never
// rounded. A text that is no number prints unchanged; an empty text stays empty.
QString GespeicherteZahl(const QString& text);

// The number of decimals a stored number holds (0 for a whole number or a
// text that is no number).
int Nachkommastellen(const QString& text);

}  // namespace print
