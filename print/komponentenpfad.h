// The path of a component as the plant tree shows it: the texts of the nodes
// from the root down to the component's folder, joined by "\" (the plant
// root shows as strRootWIRundgang, the template root as strRootStandards).
// The order sheets and the list of components without maintenance print it
// in front of the component's name.
#pragma once

#include <QHash>
#include <QString>

namespace db {
class Database;
}

namespace print {

// Stands where the path of a component outside the plant tree would stand.
inline const char* kNichtImVerzeichnis = "Achtung: Diese Komponente ist nicht im Verzeichnis eingetragen!";

class Komponentenpfade {
public:
    // Reads the folders of ProtokollKopf once.
    static Komponentenpfade laden(db::Database& db);

    // Adds a folder (tests, and the loader).
    void add(const QString& fileIndex, const QString& fileAbove, const QString& text);

    // The path of the folder with the key fileAbove (a stored key or a root
    // key). A key that is no folder of the tree, or a chain of folders that
    // never reaches a root, raises error 35601 ("Element nicht gefunden").
    QString pfad(const QString& fileAbove) const;
    // The same for a print: a component outside the tree gets the notice
    // kNichtImVerzeichnis as its path, and the print goes on.
    QString pfadOderHinweis(const QString& fileAbove) const;

private:
    struct Ordner {
        QString above;
        QString text;
    };
    QHash<QString, Ordner> ordner_;
    mutable QHash<QString, QString> cache_;
};

}  // namespace print
