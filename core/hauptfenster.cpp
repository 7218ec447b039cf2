/*
 * Keeps the registered main window and the opener in file-level pointers; each free function
 * forwards to them, or returns null or false when none is set.
 */
#include "core/hauptfenster.h"

namespace hauptfenster {

namespace {
Hauptfenster* g_hauptfenster = nullptr;
Oeffner g_oeffner = nullptr;
}  // namespace

Hauptfenster* aktuell()
{
    return g_hauptfenster;
}

void anmelden(Hauptfenster* h)
{
    g_hauptfenster = h;
}

void abmelden(Hauptfenster* h)
{
    // A stale window's unregistering leaves a newer registration in place.
    if (g_hauptfenster == h) g_hauptfenster = nullptr;
}

QWidget* fenster()
{
    return g_hauptfenster ? g_hauptfenster->fenster() : nullptr;
}

void auffrischen()
{
    if (g_hauptfenster) g_hauptfenster->auffrischen();
}

void stufeGeaendert()
{
    if (g_hauptfenster) g_hauptfenster->stufeGeaendert();
}

void setzeOeffner(Oeffner oeffner)
{
    g_oeffner = oeffner;
}

bool oeffnen()
{
    if (!g_oeffner) return false;
    g_oeffner();
    return true;
}

}  // namespace hauptfenster
