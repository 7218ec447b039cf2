// The pictures of the main window's toolbar buttons, by the button's key.
#pragma once

#include <QIcon>
#include <QString>

QIcon toolbarIcon(const QString& key);
