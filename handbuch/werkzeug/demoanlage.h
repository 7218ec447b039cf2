// A small demo plant for the pictures of the handbook and for its test: a
// new database in a folder of its own, made the program's database and
// settings store, with two installations, a handful of components with their
// protocols, the catalogs they use, one planned week with a few reports and
// three repair orders. The program's clock stands on Monday of that week.
#pragma once

#include <QString>

namespace handbuch {

// The planned week of the demo plant.
inline const QString kDemoJahr = QStringLiteral("2025");
inline const QString kDemoWoche = QStringLiteral("13");
// The logged-in user the pictures show.
inline const QString kDemoBenutzer = QStringLiteral("Administrator");

// Creates the plant in ordner (which must exist and be empty) and plans the
// week through the program's own planning run. Messages are answered
// without a window while it runs. Returns "" or what went wrong.
QString LegeDemoanlageAn(const QString& ordner);

// The quoted key of a component of the demo plant by its name; "" when none.
QString DemoSchluessel(const QString& name);

}  // namespace handbuch
