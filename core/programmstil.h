// The program's widget style: the platform's own, with its standard icons
// made once. A style builds a standard icon anew on every request and
// decodes its pictures each time; every protocol child window asks for five
// of them (its system menu), every message box for one.
#pragma once

// Puts the style in place; call once, right after the application object is
// made and before the first window. A second call changes nothing.
void programmstilEinrichten();
