/*
 * Describes the walk's failures in words, reads the switches that turn them on, recognises failure
 * messages, and puts one failure in place on the program's database. A Stoerfall either has a
 * second process hold the database or arms the file layer to fail from the n-th write on.
 * getroffen later tells whether it struck.
 */
#include "tests/app/streifzugfehler.h"

#include "db/database.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/testsupport.h"

namespace streifzug {

QString inWorten(Stoerung s, int n)
{
    // Only a positive n adds the suffix, and only for a full or failing disk; with n = 3 it reads
    // " (ab dem 3. Schreibvorgang)".
    const QString ab = n > 0 ? QStringLiteral(" (ab dem %1. Schreibvorgang)").arg(n) : QString();
    switch (s) {
    case Stoerung::Gehalten: return QStringLiteral("ein anderes Programm hält die Datenbank");
    case Stoerung::Voll: return QStringLiteral("der Datenträger ist voll") + ab;
    case Stoerung::EinAusgabe: return QStringLiteral("der Datenträger meldet einen Fehler") + ab;
    }
    return QString();
}

bool fehlerAn()
{
    // Unset counts as on; only the exact value 0 turns it off.
    return qEnvironmentVariable("QOR_STREIFZUG_FEHLER", QStringLiteral("1")) != QLatin1String("0");
}

bool fremdAn()
{
    return fehlerAn() && qEnvironmentVariable("QOR_STREIFZUG_ANDERES_PROGRAMM", QStringLiteral("1")) != QLatin1String("0");
}

bool meldetStoerung(const QString& text)
{
    for (const char* n : {"3260", "3026", "3043"})
        if (text.contains(QLatin1String(n))) return true;
    return text.contains(QStringLiteral("kein Platz mehr frei")) || text.contains(QStringLiteral("meldet der Datenträger einen Fehler")) ||
           text.contains(QStringLiteral("von einem anderen Programm verwendet"));
}

void stoerungenEinrichten()
{
    qortest::Schreibfehler::einrichten();
}

Stoerfall::Stoerfall(Stoerung art, int n) : art_(art)
{
    const QString pfad = db::Database::programDatabasePath();
    // Without a database path nothing is set up, so wirkt_ and getroffen both stay false.
    if (pfad.isEmpty()) return;
    if (art == Stoerung::Gehalten) {
        halter_ = std::make_unique<qortest::DatabaseHolder>(pfad);
        wirkt_ = halter_->holding();
        return;
    }
    // A Schreibfehler is made only when the layer reports itself in place.
    wirkt_ = qortest::Schreibfehler::einrichten();
    if (wirkt_)
        schreibfehler_ = std::make_unique<qortest::Schreibfehler>(
            n, art == Stoerung::Voll ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe);
}

Stoerfall::~Stoerfall() = default;

bool Stoerfall::getroffen() const
{
    // A held database counts as struck as soon as it is in place.
    if (art_ == Stoerung::Gehalten) return wirkt_;
    return schreibfehler_ && schreibfehler_->getroffen();
}

}  // namespace streifzug
