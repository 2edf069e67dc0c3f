#pragma once
// A converter between a radio and its antenna: an LNB or a receive downconverter, an upconverter
// or a transverter. It mixes with a local oscillator (LO), so the radio tunes another frequency
// than the satellite's. The transceiver pair sends and reads every frequency through its
// radio's converter; the engine, the window and the log keep the satellite's.

#include <QString>
#include <cstdint>
#include <optional>

// Which side of the LO the radio tunes.
enum class ConverterSide : uint8_t {
    // radio = satellite - LO: an LNB (10,489.750 MHz - 9,750 MHz = 739.750 MHz), an upconverter
    // from 2 m to 13 cm (2,400.250 MHz - 2,256 MHz = 144.250 MHz). Stored as 0.
    SatelliteMinusLo = 0,
    // radio = LO - satellite: the radio's dial runs the other way, so its sideband turns over
    // (USB heard as LSB, CW as CW-R). Stored as 1.
    LoMinusSatellite = 1,
};

class FrequencyConverter {
public:
    // The highest LO taken, Hz (40 GHz: as high as a satellite's plan goes).
    static constexpr int64_t MaxLoHz = 40000000000;

    FrequencyConverter() = default;
    // An LO outside 0..MaxLoHz is taken as none.
    FrequencyConverter(int64_t loHz, ConverterSide side);

    int64_t LoHz() const { return FLoHz; }
    ConverterSide Side() const { return FSide; }
    // No converter: the radio tunes the satellite's frequency itself.
    bool None() const { return FLoHz == 0; }
    // Turns the radio's tuning direction and sideband over.
    bool Inverts() const { return !None() && FSide == ConverterSide::LoMinusSatellite; }

    // The radio's frequency for the satellite's and back, Hz. The radio's may come out negative
    // or beyond 32 bits: FitsRadio says whether it can be sent at all.
    int64_t RadioOf(int64_t satelliteHz) const;
    int64_t SatelliteOf(int64_t radioHz) const;
    // What a driver's unsigned 32-bit operations can carry: 0..4,294,967,295 Hz.
    static bool FitsRadio(int64_t radioHz);

    // The mode the radio is set to for the satellite's mode, and back: where the converter
    // inverts, USB and LSB change places, and CW and CW-R (their narrow forms too) where the
    // radio has CW-R. Other modes (FM, AM) are the same on both sides.
    QString RadioMode(const QString& satelliteMode, bool radioHasReverseCw) const;
    QString SatelliteMode(const QString& radioMode) const;

    // For the operator: "LO 9,750.00000 MHz, the radio tuning satellite − LO".
    QString Text() const;

    // The LO as Option shows and the settings store it: MHz with up to five decimals ("9750",
    // "2256", "10057.12345"), with "." or `decimal` before the decimals; empty or "0" is none.
    // No thousands separators: "9,750" means 9.75 MHz only where the decimal separator is ",".
    // Empty when the text is not such a number or lies above MaxLoHz.
    static std::optional<int64_t> ParseMegahertz(const QString& text, QChar decimal);
    // The LO in that form with ".", as few decimals as it needs: "9750", "10057.1234", "0".
    static QString MegahertzText(int64_t loHz);

    // The converter the settings keys hold ("RxConverter" and "RxConverterSide", or the "Tx"
    // pair): the LO as MegahertzText writes it, the side as ConverterSide's number. Throws
    // ConvertError naming the key and the transceiver (`owner`, "Transceiver 1") when the LO is
    // not such a number or the side neither 0 nor 1: tuning through a converter set wrong would
    // put the radio somewhere else.
    static FrequencyConverter FromSettings(const QString& owner, const QString& key,
                                           const QString& megahertz, int side);

    bool operator==(const FrequencyConverter& o) const {
        return FLoHz == o.FLoHz && FSide == o.FSide;
    }
    bool operator!=(const FrequencyConverter& o) const { return !(*this == o); }

private:
    int64_t FLoHz = 0;
    ConverterSide FSide = ConverterSide::SatelliteMinusLo;
};
