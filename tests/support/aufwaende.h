// The plant of the statistics tests: the fixture's sample plant with
// positions of two trades (Elektro on Pumpe P1, Schlosser on Motor M1) and
// the year 2025 booked for both components.
#pragma once

#include "db/database.h"
#include "db/schema.h"
#include "tests/support/testsupport.h"

namespace qortest {

inline void aufwaende(Fixture& fx)
{
    fx.addPosition(QStringLiteral("0000000003"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Wicklung"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Ausfuehrender] = 'Schlosser' WHERE [TeNummer] = '0000000003'"));
    fx.db()->createTable(db::schema::auftragTable(QStringLiteral("Rückmeldungen2025"), true));
    for (const char* te : {"0000000002", "0000000003"})
        fx.db()->execute(QStringLiteral("INSERT INTO [Rückmeldungen2025] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Befund],"
                                        "[PlanZeit],[Intervall],[IntervallTyp],[Ausfuehrender]) VALUES "
                                        "(?,'2025','07','000001','0010','R','30','1W','L','Elektro')"),
                         {QLatin1String(te)});
}

}  // namespace qortest
