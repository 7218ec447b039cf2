// The program folder: the folder of the program file, where "QOR.mdb" lives.
#pragma once

#include <QString>

QString programFolder();
void setProgramFolder(const QString& folder);   // tests and the start procedure
QString programFile(const QString& name);       // a file in the program folder
