#pragma once

// The sport of an activity, as the TCX and FIT files carry it: the setting
// `sport` of the group [export] in the program's settings file (read with
// the others in user_settings), the option --sport, the window's choice
// "Sportart".

#include <QString>
#include <QtGlobal>
#include <array>

enum class TSport
{
    Other,
    Running,
    Cycling,
    Walking,
    Hiking,
    Swimming,
};

// Every sport in the order the window offers them, Other last.
const std::array<TSport, 6> &Sports();

// "running", "cycling", "walking", "hiking", "swimming", "other".
QString SportName(TSport sport);
// The name as the setting and --sport give it; false for any other.
bool SportFromName(const QString &name, TSport &sport);
// "running, cycling, ..." for messages.
QString SportNames();
// The window's German name ("Laufen").
QString SportCaption(TSport sport);

// TCX's Sport attribute: the schema knows Running, Biking and Other only.
const char *TcxSport(TSport sport);
// FIT's sport (running 1, cycling 2, swimming 5, walking 11, hiking 17,
// generic 0).
quint8 FitSport(TSport sport);
