#pragma once
// The command line of "velmora-tracker wine".

#include "TrackingKey.h"

#include <QString>
#include <QStringList>

struct WineArguments {
    bool Help = false;
    // Empty: the prefix a plain "wine" command uses (DefaultWinePrefix()).
    QString Prefix;
    // Below HKEY_CURRENT_USER, the same in Wine and in the stand-in.
    QString Key = DefaultTrackingKey();
    // The tracking link's own poll period.
    int IntervalMs = 1000;
    // How long one call of Wine may take before it is abandoned. A Wine server that is not yet
    // running (the tracking program not started) takes seconds to come up on a busy machine.
    int TimeoutMs = 15000;
};

// `arguments` after "wine". Throws UsageError.
WineArguments ParseWineArguments(const QStringList& arguments);

QString WineUsage();
