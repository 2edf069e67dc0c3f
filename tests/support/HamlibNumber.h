#pragma once
// What reading the settings adds to a holder that a test fills itself: the Hamlib model number
// the catalogue beside the executable gives its model, or why there is none to be had.

#include "SatTransceiver.h"
#include "TransceiverSettings.h"

#include <QString>

inline void LookUpHamlibModel(TSatTransceiverSub* holder,
                              const QString& caption = QStringLiteral("Transceiver 1")) {
    TransceiverSettings settings;
    settings.Model = holder->Model;
    settings.LookUpHamlibModel(caption);
    holder->HamlibModel = settings.HamlibModel;
    holder->HamlibModelFailure = settings.HamlibModelFailure;
}
