// The interval definitions (tables Intervalle and IVA) as the program reads
// them. Both tables ship filled with the database and are never written, so a
// window or a run loads them once and looks codes up in memory.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <array>
#include <utility>

namespace db {
class Database;
}

namespace planung {

inline const QString kTypKurzfristig = QStringLiteral("K");
inline const QString kTypLangfristig = QStringLiteral("L");

// One row of Intervalle. Abstand and HÄufigkeit as stored (may be Null).
struct IntervallZeile {
    QString Intervall;
    QString Typ;
    QVariant Abstand;
    QVariant Haeufigkeit;
};

// One row of IVA: the weeks (1 to 52) of every year in which a position with
// this interval and this reference week falls due.
struct IvaZeile {
    QString Intervall;
    QString BezugsWoche;
    std::array<bool, 53> faellig{};   // index = week; "1" in field W01..W52

    bool faelligInWoche(int woche) const { return woche >= 1 && woche <= 52 && faellig[size_t(woche)]; }
};

class Intervalltabellen {
public:
    // Reads both tables of db.
    static Intervalltabellen laden(db::Database& db);

    // The first row whose code equals code; codes compare as the database
    // compares texts (without regard to case). nullptr when there is none.
    const IntervallZeile* intervall(const QString& code) const;
    // The first IVA row of the code and the two-digit reference week text.
    const IvaZeile* iva(const QString& code, const QString& bezugsWoche) const;

    // Adds rows (the first row of a code wins, as in a lookup).
    void add(const IntervallZeile& z);
    void add(const IvaZeile& z);

private:
    QHash<QString, IntervallZeile> intervalle_;
    QHash<QString, IvaZeile> iva_;
};

}  // namespace planung
