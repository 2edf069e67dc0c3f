#pragma once
// velmora-tracker adif FILE...: earlier daily logs of Velmora (yyyymmdd.txt) as one ADIF file
// on standard output, for LoTW and the logging programs.

#include "TrackerSettings.h"

#include <QStringList>

// `arguments` after "adif". Returns the exit status: 0; 1 when a log cannot be read (nothing is
// written then); 2 for bad arguments.
int RunAdifCommand(const QStringList& arguments, const TrackerSettings& settings);

QString AdifUsage();
