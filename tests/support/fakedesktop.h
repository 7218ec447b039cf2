// A desktop for the documentation commands: answers the opening of a
// document as set and records every request ("open QOR.PDF", "choose
// QOR.PDF"; "no owner" added when no owner window was passed) and the full
// paths asked for.
#pragma once

#include <QFileInfo>
#include <QStringList>

#include "core/docopener.h"

namespace qortest {

struct FakeDesktop {
    OpenResult result;
    bool chooserOffered;
    QStringList calls;
    QStringList paths;
    FakeDesktop(OpenResult r, bool chooser) : result(r), chooserOffered(chooser)
    {
        setDocumentOpener(
            [this](const QString& file, QWidget* owner) {
                calls << QStringLiteral("open ") + QFileInfo(file).fileName() + (owner ? QString() : QStringLiteral(" no owner"));
                paths << QFileInfo(file).absoluteFilePath();
                return result;
            },
            [this](const QString& file, QWidget*) {
                calls << QStringLiteral("choose ") + QFileInfo(file).fileName();
                paths << QFileInfo(file).absoluteFilePath();
                return chooserOffered;
            });
    }
    ~FakeDesktop() { setDocumentOpener({}, {}); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;
};

}  // namespace qortest
