#pragma once
// What the operator set up for the radios, as the settings file keeps it: one section per
// transceiver, "/Transceiver/Transceiver1" and "/Transceiver/Transceiver2", and the tuning
// options in "/Options". The options dialog stores them, CAT On reads them and the tests write
// them, all through these structs, so that every key is spelled once.
//
// Each list below is the whole of a section's keys: a row gives the value's type, its name
// (the key's and the field's) and the value a file without the key gives. Adding a key is one
// row. A new section's keys are written in the order of the rows.
//
// Use:  TransceiverSettings radio;  if (radio.Load(SettingsFileName(), 1)) ...
//       radio.Port = ...;  radio.Save(SettingsFileName(), 1);

#include <QString>
#include <cstdint>
#include <exception>

// Types: bool, QString, int32_t, int64_t, double.
// RxConverter, TxConverter: the local oscillator of the converter the radio receives and
// transmits through, in MHz as FrequencyConverter::MegahertzText writes it ("9750", "2256"),
// empty or "0" for none; their Side: 0 the radio tunes satellite - LO, 1 LO - satellite.
#define VELMORA_TRANSCEIVER_KEYS(KEY)                                                              \
    KEY(bool, Enable, false)                                                                       \
    KEY(QString, Maker, QString())                                                                 \
    KEY(QString, Model, QString())                                                                 \
    KEY(QString, Address, QString())                                                               \
    KEY(QString, Port, QString())                                                                  \
    KEY(QString, BaudRate, QString())                                                              \
    KEY(QString, ModelName, QString())                                                             \
    KEY(QString, Command, QString())                                                               \
    KEY(QString, DataSize, QString())                                                              \
    KEY(QString, Parity, QString())                                                                \
    KEY(QString, StopBit, QString())                                                               \
    KEY(QString, FlowControl, QString())                                                           \
    KEY(QString, Delimiter, QString())                                                             \
    KEY(QString, RxConverter, QString())                                                           \
    KEY(int32_t, RxConverterSide, 0)                                                               \
    KEY(QString, TxConverter, QString())                                                           \
    KEY(int32_t, TxConverterSide, 0)

// LookAhead: the range rate carried forward to the moment each frame reaches the radio, or
// used as published.
#define VELMORA_TUNING_OPTIONS(KEY) KEY(bool, LookAhead, true)

#define VELMORA_SETTINGS_FIELD(type, name, init) type name = init;

// One transceiver's section. Its number is 1 or 2.
struct TransceiverSettings {
    VELMORA_TRANSCEIVER_KEYS(VELMORA_SETTINGS_FIELD)

    // Not stored: the Hamlib model number (rigctl -l) the transceiver catalogue gives Model,
    // 0 when it gives none, filled by LookUpHamlibModel. Why it could not be looked up (no
    // catalogue, a number that is not one) is kept for the moment the number is needed: a
    // radio Velmora drives itself opens without the catalogue.
    int HamlibModel = 0;
    std::exception_ptr HamlibModelFailure;

    static QString Section(int number);

    // Reads the section; false, every field at its default, when the file has none (reading
    // adds no section). A file that cannot be read throws, every field at its default. Every key
    // is read: one whose value cannot be read keeps its default, and the first such failure
    // goes to `unreadable` when given, else is thrown once the others are read.
    bool Load(const QString& fileName, int number, std::exception_ptr* unreadable = nullptr);
    // Writes every key into the section, added when missing, and the file. A failing write
    // leaves what was written before it stored, then throws.
    void Save(const QString& fileName, int number) const;
    // Looks Model up in the transceiver catalogue beside the executable ("Transceiver.xml").
    // `caption` ("Transceiver 1") starts the message of a failure.
    void LookUpHamlibModel(const QString& caption);
};

// "/Options": what the operator chose for tuning.
struct TuningOptions {
    VELMORA_TUNING_OPTIONS(VELMORA_SETTINGS_FIELD)

    static QString Section();

    // As TransceiverSettings::Load; a file without the section gives the defaults.
    bool Load(const QString& fileName, std::exception_ptr* unreadable = nullptr);
    // Writes the options that differ from `stored` (every one when none is given): until the
    // operator has chosen, the default holds without a key. Nothing to write leaves the file
    // as it is.
    void Save(const QString& fileName, const TuningOptions* stored = nullptr) const;

    bool operator==(const TuningOptions& other) const;
    bool operator!=(const TuningOptions& other) const { return !(*this == other); }
};

#undef VELMORA_SETTINGS_FIELD

// The Hamlib model number the transceiver catalogue `catalogueFile` gives a model name, 0 when
// the catalogue does not list the name or gives it no number. Throws when the catalogue
// cannot be read or the number is not one (ConvertError, the message starting with `caption`).
int HamlibModelNumber(const QString& catalogueFile, const QString& model, const QString& caption);
