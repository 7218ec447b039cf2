// The program's picture, drawn in code: shown by the splash and about windows.
#pragma once

#include <QPixmap>

QPixmap programPicture(int size);
