// Where an error was thrown: the walk keeps the call stack of every error
// thrown in its process at the moment of the throw, so that an error caught
// far away, by the program's last net, still names the handler and the line
// it came from. The throw is watched by standing in for the C++ runtime's
// __cxa_throw in this program (the program's library calls it through the
// dynamic linker) and handing on to the runtime's own.
#pragma once

#include <QStringList>

namespace streifzug {

// From now on the stack of every throw is kept (the last few of them).
void wuerfeAufzeichnen();

// The stack of the error being handled, one frame a line, from the throw up
// to the event delivery: called inside a catch. Function names and lines
// where the build has them (the checking build), else library and offset.
QStringList wurfstapel();

}  // namespace streifzug
