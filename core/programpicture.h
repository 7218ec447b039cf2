// The program's picture, drawn in code: shown by the splash and about windows.
#pragma once

#include <QIcon>
#include <QPixmap>

QPixmap programPicture(int size);

// The program's icon for window title bars and the task bar (16 to 48
// pixels), made once.
QIcon programIcon();
