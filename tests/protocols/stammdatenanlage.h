// The sample plant as the tests of the master data meet it
// (tst_stammdaten, tst_stammdatenmassen): its entries, the main window's data
// control over it, a field as stored, and another program's statements
// while a question waits.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "anlage/komponente.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/testsupport.h"

namespace stammdatenanlage {

using qortest::Fixture;

// Sample plant: 0000000001 "Halle 1" (folder), 0000000002 "Pumpe P1" (P-001),
// 0000000003 "Motor M1" (M-001), 0000000004 "Vorlage Pumpe" (template).
inline const QString kHalle = QStringLiteral("0000000001");
inline const QString kPumpe = QStringLiteral("0000000002");
inline const QString kMotor = QStringLiteral("0000000003");
inline const QString kVorlage = QStringLiteral("0000000004");

inline const QString kSource = QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]");

// The main window's data control over the plant, standing on one entry.
struct Plant {
    db::DataControl data{kSource, db::RecordsetType::Snapshot};
    kopf::Komponente auf(const QString& fileIndex)
    {
        data.refresh();
        if (!data.recordset().findFirst(QStringLiteral("[FileIndex] = ?"), {fileIndex})) qWarning("no row");
        return kopf::Komponente::ausDatensatz(data.recordset());
    }
};

inline QString feld(Fixture& fx, const QString& fileIndex, const QString& field)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT %1 FROM [ProtokollKopf] WHERE [FileIndex] = ?").arg(db::Database::quoteName(field)),
                 {fileIndex})
        .toString();
}

// Another program runs its statements while the question waits for its
// answer; vorher then holds the tables as they stand after them, to show
// that the answer stores nothing.
inline qortest::BeiDerFrage fremdBeiDerFrage(const QString& pfad, const QString& frage, const QStringList& anweisungen,
                                             QMap<QString, QByteArray>& vorher)
{
    QList<qortest::FremdeAnweisung> fremd;
    for (const QString& a : anweisungen) fremd << qortest::FremdeAnweisung{a, {}};
    return qortest::BeiDerFrage(frage, [pfad, fremd, &vorher] {
        QVERIFY(qortest::anderesProgrammSchreibt(pfad, fremd));
        vorher = qortest::tabellenStand(pfad);
    });
}

}  // namespace stammdatenanlage
