/*
 * Turns one line of text into one call on the radio, or into a report of its state. Apply picks a
 * branch by the verb and the number of words together, so a known verb with a wrong word count
 * gets the same refusal as an unknown one. A value that does not parse or is refused clears ok and
 * leaves the radio as it was.
 */
#include "RadioControl.h"

#include "RadioSimulator.h"

#include <QRegularExpression>
#include <QStringList>

namespace radiosim {

namespace {

// A mode without a name is shown by its number: an empty Mode with ModeCode 5 prints "code 5".
QString Describe(const char* name, const VfoState& vfo) {
    return QStringLiteral("%1 %2 Hz %3 tone %4%5\n")
        .arg(QLatin1String(name))
        .arg(vfo.Freq)
        .arg(vfo.Mode.isEmpty() ? QStringLiteral("code %1").arg(vfo.ModeCode) : vfo.Mode)
        .arg(vfo.ToneOn ? QStringLiteral("on ") : QStringLiteral("off "))
        .arg(vfo.Tone);
}

} // namespace

QString RadioControl::Apply(const QString& line) {
    const QStringList words =
        line.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].startsWith(QLatin1Char('#')))
        return {};
    // Only the verb is lowered here. A mode name reaches SetPanelMode as typed, and ParseVfo folds
    // case itself.
    const QString verb = words[0].toLower();
    bool ok = true;
    Vfo vfo;
    // "main" without a number falls through the later branches to the refusal. "main 145950000"
    // sets 145950000 Hz; a negative or fractional number clears ok.
    if (ParseVfo(verb, vfo) && words.size() == 2) {
        const uint freq = words[1].toUInt(&ok);
        if (ok)
            FRadio.SetDial(vfo, freq);
    } else if (verb == QLatin1String("mode") && words.size() == 3 && ParseVfo(words[1], vfo)) {
        ok = FRadio.SetPanelMode(vfo, words[2]);
    } else if (verb == QLatin1String("normal") && words.size() == 1) {
        FRadio.SetReplyBehaviour(ReplyBehaviour::Normal);
    } else if (verb == QLatin1String("silent") && words.size() == 1) {
        FRadio.SetReplyBehaviour(ReplyBehaviour::Silent);
    } else if (verb == QLatin1String("malformed") && words.size() == 1) {
        FRadio.SetReplyBehaviour(ReplyBehaviour::Malformed);
    } else if (verb == QLatin1String("noise") && words.size() == 1) {
        FRadio.SetReplyBehaviour(ReplyBehaviour::Noise);
    } else if (verb == QLatin1String("short") && words.size() <= 2) {
        // Without a number the answer is cut to 3 bytes; ok is still true then, because toInt has
        // not run.
        const int length = words.size() == 2 ? words[1].toInt(&ok) : 3;
        if (ok)
            FRadio.SetReplyBehaviour(ReplyBehaviour::Short, length);
    } else if (verb == QLatin1String("delay") && words.size() == 2) {
        const int ms = words[1].toInt(&ok);
        ok = ok && ms >= 0;
        if (ok)
            FRadio.SetReplyDelay(ms);
    } else if (verb == QLatin1String("baud") && words.size() == 2) {
        const int baud = words[1].toInt(&ok);
        ok = ok && baud >= 0;
        if (ok)
            FRadio.SetBaudRate(baud);
    } else if ((verb == QLatin1String("echo") || verb == QLatin1String("transceive") ||
                verb == QLatin1String("satellite")) &&
               words.size() == 2 &&
               (words[1].toLower() == QLatin1String("on") ||
                words[1].toLower() == QLatin1String("off"))) {
        // The condition above admits only "on" and "off", so false here means "off".
        const bool on = words[1].toLower() == QLatin1String("on");
        if (verb == QLatin1String("echo"))
            FRadio.SetEchoBack(on);
        else if (verb == QLatin1String("transceive"))
            FRadio.SetTransceive(on);
        else
            FRadio.SetPanelSatelliteMode(on);
    } else if (verb == QLatin1String("address") && words.size() == 2 && words[1].size() <= 2) {
        // Read as hexadecimal: "address a2" sets A2h. 01h to DFh is accepted, which keeps out 00h,
        // where transceive frames go, and E0h, the controller's customary address.
        const uint address = words[1].toUInt(&ok, 16);
        ok = ok && address > 0 && address < 0xE0;
        if (ok)
            FRadio.SetAddress(uint8_t(address));
    } else if (verb == QLatin1String("state") && words.size() == 1) {
        // A copy taken under the radio's lock, so the whole report shows one moment even while
        // commands arrive.
        const RadioState s = FRadio.State();
        if (FRadio.RadioModel() != Model::Ft847 && FRadio.RadioModel() != Model::Ft2000)
            return QStringLiteral("address %1, satellite mode %2, PTT %3, %4 selected, echo %5, "
                                  "transceive %6\n")
                       .arg(QStringLiteral("%1").arg(s.Address, 2, 16, QLatin1Char('0')).toUpper())
                       .arg(s.SatelliteMode ? QStringLiteral("on") : QStringLiteral("off"))
                       .arg(s.Ptt ? QStringLiteral("on") : QStringLiteral("off"))
                       .arg(s.SubSelected ? QStringLiteral("SUB") : QStringLiteral("MAIN"))
                       .arg(s.EchoBack ? QStringLiteral("on") : QStringLiteral("off"))
                       .arg(s.Transceive ? QStringLiteral("on") : QStringLiteral("off")) +
                   Describe("main ", s.Main) + Describe("sub  ", s.Sub).trimmed();
        return QStringLiteral("CAT %1, satellite mode %2, PTT %3\n")
                   .arg(s.CatOn ? QStringLiteral("on") : QStringLiteral("off"))
                   .arg(s.SatelliteMode ? QStringLiteral("on") : QStringLiteral("off"))
                   .arg(s.Ptt ? QStringLiteral("on") : QStringLiteral("off")) +
               Describe("main ", s.Main) +
               (FRadio.RadioModel() == Model::Ft847
                    ? Describe("satrx", s.SatRx) + Describe("sattx", s.SatTx)
                    : Describe("sub  ", s.Sub))
                   .trimmed();
    } else {
        ok = false;
    }
    return ok ? QString() : QStringLiteral("not understood: ") + line.trimmed();
}

} // namespace radiosim
