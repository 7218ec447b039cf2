// The hourglass over the program's windows for the lifetime of the object,
// restored also when the command ends by an error.
#pragma once

#include <QApplication>

namespace core {

class WaitPointer {
public:
    WaitPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QApplication::restoreOverrideCursor(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
};

}  // namespace core
