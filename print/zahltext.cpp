#include "print/zahltext.h"

#include "core/conv.h"

namespace print {

int Nachkommastellen(const QString& text)
{
    if (!IsNumeric(text)) return 0;
    const QString t = text.trimmed();
    const qsizetype komma = t.indexOf(QLatin1Char(','));
    return komma < 0 ? 0 : int(t.size() - komma - 1);
}

QString GespeicherteZahl(const QString& text)
{
    if (text.trimmed().isEmpty() || !IsNumeric(text)) return text;
    // A pattern with as many places as the text holds: nothing is rounded away.
    return Format(text, QStringLiteral("0.") + QString(qMax(1, Nachkommastellen(text)), QLatin1Char('0')));
}

}  // namespace print
