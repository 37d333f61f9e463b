#pragma once

// The name proposed for an event's export files: "Activity " and the event's
// caption, with "." as "-" and ":" as "_" ("Activity 13-06-2016 09_05_09").

#include <QString>

QString ProposedFileName(const QString &caption);
