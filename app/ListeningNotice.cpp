/*
 * Waits after CAT is switched on and, if the tracking link has still read nothing, shows a
 * message. CatSwitched starts or stops a single-shot timer; its timeout runs Elapsed, which checks
 * the link, remembers the key it tells about and shows the text for that key.
 */
#include "ListeningNotice.h"

#include "Calsat32.h"
#include "Guarded.h"
#include "MessageService.h"
#include "RegistryKey.h"
#include "TrackingKey.h"

#include <QDir>
#include <QTimer>

ListeningNotice::ListeningNotice(QObject* owner, const TCalsat32* link)
    : QObject(owner), FLink(link), tmrListening(new QTimer(this)) {
    tmrListening->setObjectName(QStringLiteral("tmrListening"));
    tmrListening->setSingleShot(true);
    tmrListening->setInterval(DelayMs);
    connect(tmrListening, &QTimer::timeout, this, [this] { Guarded([this] { Elapsed(); }); });
}

void ListeningNotice::CatSwitched(bool on) {
    // Starting a timer that is already running begins the full wait again.
    if (on)
        tmrListening->start();
    else
        tmrListening->stop();
}

void ListeningNotice::Elapsed() {
    if (!FLink || FLink->ValuesRead())
        return;
    const QString key = FLink->TrackingKey();
    // FToldFor starts out empty, so bTold is needed to tell "nothing said yet" from "said for an
    // empty key".
    if (bTold && FToldFor == key)
        return;
    // Marked before the box: its own event loop runs the timers.
    bTold = true;
    FToldFor = key;
    ShowMessage(Text(key), MsgIcon::Information, MsgButton::Ok);
}

QString ListeningNotice::Text(const QString& trackingKey) {
    QString example = QStringLiteral("velmora-tracker track --tle amateur.txt --satellite FO-29 "
                                     "--qth LAT,LON,HEIGHT");
    // Only a key other than the default is spelled out in the example command.
    if (trackingKey != DefaultTrackingKey())
        example += QStringLiteral(" --key \"%1\"").arg(trackingKey);
    return tr("No satellite or range rate has been read from the tracking program "
              "yet.\n\n"
              "Velmora reads \"Satellite\" and \"RangeRate\" from the key %1 (Option, "
              "page Tracking), kept on this system in the file %2.\n\n"
              "Publish them there with Velmora's own Tracking window (menu "
              "Tracking, Ctrl+T): pick the satellite and press Follow. Or run "
              "velmora-tracker in a terminal, for example:\n%3")
        .arg(TrackingKeyDisplayName(trackingKey), QDir::toNativeSeparators(RegistryFileName()),
             example);
}
