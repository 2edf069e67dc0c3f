#include "Hamlib.h"

#include "CPortX.h"
#include "Errors.h"
#include "HamlibModes.h"
#include "HamlibNetProbe.h"

#include <QThread>

#include <clocale>
#include <cmath>
#include <sys/socket.h>

namespace {

QString HamlibMessage(int result) {
    return QString::fromUtf8(rigerror2(result)).trimmed();
}

// Hamlib has no 1.5 stop bits (they exist only for five-bit characters); 2 is the nearer.
QString HamlibStopBits(const QString& stopBits) {
    return stopBits == QLatin1String("1.5") ? QStringLiteral("2") : stopBits;
}

// The serial link's flow-control texts in Hamlib's words; "Custom" leaves every flag off.
QString HamlibHandshake(const QString& flowControl) {
    if (flowControl == QLatin1String("Hardware"))
        return QStringLiteral("Hardware");
    if (flowControl == QLatin1String("Software"))
        return QStringLiteral("XONXOFF");
    return QStringLiteral("None");
}

// The serial link's "Custom" rate is 9600 bit/s.
QString HamlibSpeed(const QString& baudRate) {
    return baudRate == QLatin1String("Custom") ? QStringLiteral("9600") : baudRate;
}

// A NET rigctl exchange waits this long for rigctld, once: a link that has dropped is then
// known within one wait, not Hamlib's 10 s five times over. The address probe has the same bound.
constexpr int kNetTimeoutMs = 3000;
constexpr unsigned long kNetReopenPauseMs = 200;

// Hamlib's hard errors: the radio, its port or its connection is gone or answers no more.
// The others are the radio refusing one command.
bool MeansLost(int result) {
    const int code = result < 0 ? -result : result;
    return !RIG_IS_SOFT_ERRCODE(code);
}

// rigctld answers \chk_vfo with "1" when it takes a VFO with each command (started with --vfo)
// and "0" otherwise; older versions say "CHKVFO 1" and "CHKVFO 0".
bool ChkVfoReplySaysOn(const QByteArray& reply) {
    QByteArray value = reply.trimmed();
    if (value.startsWith("CHKVFO"))
        value = value.mid(6).trimmed();
    return value == "1";
}

} // namespace

THamlib::THamlib(int HamlibModel, QObject* AOwner)
    : TTransceiver(AOwner), FHamlibModel(HamlibModel) {
    // Hamlib talks on stderr at every command otherwise.
    rig_set_debug(RIG_DEBUG_ERR);
    FRig = rig_init(rig_model_t(HamlibModel));
}

THamlib::~THamlib() {
    if (!FRig)
        return;
    if (FRigOpen)
        rig_close(FRig);
    rig_cleanup(FRig);
}

QString THamlib::HamlibName() const {
    if (!FRig)
        return QStringLiteral("Hamlib model %1").arg(FHamlibModel);
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(FRig->caps->mfg_name),
                                       QString::fromUtf8(FRig->caps->model_name));
}

int THamlib::ExchangeBoundMs() const {
    if (!FRig)
        return 0;
    return FRig->state.rigport.timeout * (FRig->state.rigport.retry + 1);
}

void THamlib::SetConf(const char* name, const QString& value) {
    const token_t token = rig_token_lookup(FRig, name);
    const int result =
        token == RIG_CONF_END ? -RIG_ECONF : rig_set_conf(FRig, token, value.toUtf8().constData());
    if (result != RIG_OK)
        throw Error(
            QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(name), value, HamlibMessage(result)));
}

void THamlib::Configure() {
    if (!Port().isEmpty())
        SetConf("rig_pathname", Port());
    if (FRig->caps->port_type == RIG_PORT_SERIAL) {
        SetConf("serial_speed", HamlibSpeed(BaudRate()));
        SetConf("data_bits", DataBit());
        SetConf("stop_bits", HamlibStopBits(StopBit()));
        SetConf("serial_parity", Parity());
        SetConf("serial_handshake", HamlibHandshake(FlowControl()));
    }
    if (FHamlibModel == RIG_MODEL_NETRIGCTL) {
        SetConf("timeout", QString::number(kNetTimeoutMs));
        SetConf("retry", QStringLiteral("0"));
    }
    // Velmora keys the transmitter over CAT only; a backend that names no PTT of its own (the
    // dummy radio among them) is asked to use the CAT command.
    if (FRig->caps->ptt_type == RIG_PTT_NONE)
        SetConf("ptt_type", QStringLiteral("RIG"));
    // An ICOM radio answers at the CI-V address set on the radio; 00 leaves the model's own.
    if (FAddress != 0 && rig_token_lookup(FRig, "civaddr") != RIG_CONF_END)
        SetConf("civaddr", QString::number(FAddress));
}

namespace {

// Hamlib 4.5's network backend, at every command, saves the numeric locale's name as setlocale()
// returns it, sets "C", and restores the saved name: but the pointer it saved is freed by that
// second call, so it restores from freed memory. With "C" in force the name is the C library's
// static one and nothing is freed. The program's own number texts go through QLocale, which
// does not depend on the C library's numeric locale.
int OpenInCNumericLocale(RIG* rig) {
    std::setlocale(LC_NUMERIC, "C");
    return rig_open(rig);
}

} // namespace

QString THamlib::OpenRig() {
    try {
        // Hamlib puts its own settings back (the retry count among them) after an open fails:
        // ours go in before every attempt, a reopening's too.
        Configure();
        if (FHamlibModel == RIG_MODEL_NETRIGCTL) {
            // Hamlib's own default address when the port is left empty.
            const QString failure = ProbeTcpAddress(
                SplitHostPort(Port(), QStringLiteral("localhost"), QStringLiteral("4532")),
                kNetTimeoutMs, QStringLiteral("rigctld"));
            if (!failure.isEmpty())
                return failure;
        }
        int result = OpenInCNumericLocale(FRig);
        if (result == -RIG_EIO && FHamlibModel == RIG_MODEL_NETRIGCTL) {
            // rigctld 4.5 may reset a connection accepted just after another client left,
            // before it has read a line; the address answered the probe, so a second attempt
            // is due.
            QThread::msleep(kNetReopenPauseMs);
            Configure();
            result = OpenInCNumericLocale(FRig);
        }
        if (result != RIG_OK)
            return HamlibMessage(result);
    } catch (const Error& e) {
        return e.Message();
    }
    FRigOpen = true;
    // A reading is of the dial now, not of what Hamlib last saw: the operator turns it.
    rig_set_cache_timeout_ms(FRig, HAMLIB_CACHE_FREQ, 0);
    rig_set_cache_timeout_ms(FRig, HAMLIB_CACHE_MODE, 0);
    return QString();
}

void THamlib::Open() {
    if (FActive)
        Close();
    FSatelliteMode = tsOff;
    FReportedTone = 0;
    FMissingTone = 0;
    FRefusedPttTone = 0;
    QString failure;
    if (!FRig) {
        failure = QStringLiteral("Hamlib knows no radio numbered %1").arg(FHamlibModel);
    } else {
        failure = OpenRig();
    }
    if (!failure.isEmpty()) {
        FLastError = failure;
        throw RadioOpenError(
            tr("Comm Port ---- Open ERROR \n%1 on %2: %3").arg(HamlibName(), Port(), failure));
    }
    ChooseVfos();
    FLastError.clear();
    FActive = true;
}

void THamlib::ChooseVfos() {
    const int vfos = FRig->state.vfo_list;
    FMainVfo = (vfos & RIG_VFO_MAIN) ? RIG_VFO_MAIN : (vfos & RIG_VFO_A) ? RIG_VFO_A : RIG_VFO_CURR;
    FSubVfo = (vfos & RIG_VFO_SUB) ? RIG_VFO_SUB : (vfos & RIG_VFO_B) ? RIG_VFO_B : RIG_VFO_NONE;
    FSubUnreachable = FHamlibModel == RIG_MODEL_NETRIGCTL && !ServerNamesVfos();
    if (FSubUnreachable) {
        // Every command goes to the radio's current VFO: a sub frequency would land on main.
        FMainVfo = RIG_VFO_CURR;
        FSubVfo = RIG_VFO_NONE;
    }
}

bool THamlib::ServerNamesVfos() {
    const char request[] = "\\chk_vfo\n";
    unsigned char reply[32] = {};
    unsigned char terminator[] = "\n";
    const int length =
        rig_send_raw(FRig, reinterpret_cast<const unsigned char*>(request), int(sizeof request - 1),
                     reply, int(sizeof reply - 1), terminator);
    return length > 0 &&
           ChkVfoReplySaysOn(QByteArray(reinterpret_cast<const char*>(reply), length));
}

void THamlib::NoteSubUnreachable() {
    if (!FSubUnreachable)
        return;
    const QString message =
        tr("%1 on %2 serves the current VFO only, so the uplink cannot be set or "
           "read: start rigctld with --vfo (-o) for one radio working both sides, or "
           "use the Satellite stage, where the downlink is still tuned.")
            .arg(HamlibName(), Port());
    FLastError = message;
    // Raised at every exchange it spoils, so that the side never passes for one that answers
    // (nor a reading of it for a radio that is silent); the window says it once.
    throw RadioNotice(message);
}

void THamlib::Close() {
    // What the radio answers no longer matters: the port is released whatever happens.
    if (FRig && FRigOpen)
        rig_close(FRig);
    FRigOpen = false;
    FActive = false;
}

QString THamlib::LinkName() const {
    return QStringLiteral("%1 on %2").arg(HamlibName(), Port());
}

void THamlib::OpenLink() {
    const QString failure = OpenRig();
    if (!failure.isEmpty()) {
        FLastError = tr("%1 on %2: reopening failed: %3").arg(HamlibName(), Port(), failure);
        throw Error(FLastError);
    }
    // A restarted rigctld may serve VFOs differently.
    ChooseVfos();
    FActive = true;
}

void THamlib::DropLink() {
    // Hamlib says goodbye to rigctld when it closes and waits for the answer: on a connection
    // that has dropped, one more full wait. Shut down, the socket fails that at once.
    if (FRigOpen && FRig->state.rigport.type.rig == RIG_PORT_NETWORK && FRig->state.rigport.fd >= 0)
        shutdown(FRig->state.rigport.fd, SHUT_RDWR);
    if (FRigOpen)
        rig_close(FRig);
    FRigOpen = false;
    FActive = false;
}

void THamlib::Answered() {
    FLastError.clear();
}

QString THamlib::LostCause(int result, const char* what) const {
    return QStringLiteral(" (%1 failed: %2)").arg(QLatin1String(what), HamlibMessage(result));
}

void THamlib::ThrowLost(int result, const char* what, bool foundByRead) {
    const QString cause = LostCause(result, what);
    FLastError = LinkLoss::LostText(LinkName(), cause, MayBeKeyed());
    throw LinkFailed(FLastError, cause, foundByRead);
}

void THamlib::Check(int result, const char* what) {
    if (result == RIG_OK) {
        Answered();
        return;
    }
    if (MeansLost(result))
        ThrowLost(result, what, false);
    FLastError = tr("%1 on %2: %3 failed: %4")
                     .arg(HamlibName(), Port(), QLatin1String(what), HamlibMessage(result));
    // Raised at each refusal; the CAT session says it once.
    throw RadioNotice(FLastError);
}

void THamlib::ReadInfo(vfo_t vfo, uint32_t& Freq, QString& Mode) {
    Freq = 0;
    Mode.clear();
    if (vfo == RIG_VFO_NONE || !FActive)
        return;
    freq_t freq = 0;
    int result = rig_get_freq(FRig, vfo, &freq);
    if (result != RIG_OK) {
        if (MeansLost(result))
            ThrowLost(result, "reading the frequency", true);
        FLastError = tr("%1 on %2: reading the frequency failed: %3")
                         .arg(HamlibName(), Port(), HamlibMessage(result));
        return;
    }
    Answered();
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (rig_get_mode(FRig, vfo, &mode, &width) == RIG_OK)
        Mode = ModeNameOf(mode, width > 0 && width < rig_passband_normal(FRig, mode));
    Freq = freq <= 0 ? 0 : freq >= 4294967295.0 ? 4294967295u : uint32_t(std::llround(freq));
}

void THamlib::SendFreq(vfo_t vfo, uint32_t Freq) {
    if (vfo != RIG_VFO_NONE)
        Check(rig_set_freq(FRig, vfo, freq_t(Freq)), "setting the frequency");
}

void THamlib::SendMode(vfo_t vfo, const QString& Mode) {
    const THamlibMode mode = HamlibModeOf(Mode);
    if (vfo == RIG_VFO_NONE || mode.Mode == RIG_MODE_NONE)
        return;
    // The plain modes leave the filter the operator chose for that mode; only the narrow ones
    // ask for the narrow filter.
    const pbwidth_t width =
        mode.Narrow ? rig_passband_narrow(FRig, mode.Mode) : RIG_PASSBAND_NOCHANGE;
    Check(rig_set_mode(FRig, vfo, mode.Mode, width), "setting the mode");
}

bool THamlib::HasToneInList(tone_t tenths) const {
    const tone_t* tones = FRig->caps->ctcss_list;
    // A backend without a list leaves the judgement to the radio.
    if (!tones)
        return true;
    for (; *tones != 0; ++tones)
        if (*tones == tenths)
            return true;
    return false;
}

void THamlib::SendTone(vfo_t vfo, double Tone) {
    if (vfo == RIG_VFO_NONE)
        return;
    const bool hasSwitch = rig_has_set_func(FRig, RIG_FUNC_TONE) != 0;
    if (Tone == 0) {
        if (hasSwitch)
            Check(rig_set_func(FRig, vfo, RIG_FUNC_TONE, 0), "switching the CTCSS encoder off");
        else
            Check(rig_set_ctcss_tone(FRig, vfo, 0), "switching the CTCSS encoder off");
        return;
    }
    // Hamlib counts tones in tenths of a hertz.
    const tone_t tenths = tone_t(std::lround(Tone * 10));
    if (!HasToneInList(tenths)) {
        FMissingTone = Tone;
        // Rather no tone than the one left over from the last satellite.
        try {
            SendTone(vfo, 0);
        } catch (const RadioNotice&) {
        }
        ReportMissingTone(HamlibName(), Tone);
        return;
    }
    // Encoder on, then the tone: the order the FT-847 driver uses. A refused switch does not
    // hold the tone back (the radio may have its encoder on already); it is raised after it.
    std::exception_ptr refused;
    if (hasSwitch) {
        try {
            Check(rig_set_func(FRig, vfo, RIG_FUNC_TONE, 1), "switching the CTCSS encoder on");
        } catch (const RadioNotice&) {
            refused = std::current_exception();
        }
    }
    Check(rig_set_ctcss_tone(FRig, vfo, tenths), "setting the CTCSS tone");
    if (refused)
        std::rethrow_exception(refused);
}

void THamlib::GetMainInfo(uint32_t& Freq, QString& Mode) {
    ReadInfo(FMainVfo, Freq, Mode);
}

void THamlib::GetSubInfo(uint32_t& Freq, QString& Mode) {
    Freq = 0;
    Mode.clear();
    NoteSubUnreachable();
    ReadInfo(FSubVfo, Freq, Mode);
}

void THamlib::SetMainFreq(uint32_t Freq) {
    if (FActive)
        SendFreq(FMainVfo, Freq);
}

void THamlib::SetMainMode(const QString& Mode) {
    if (FActive)
        SendMode(FMainVfo, Mode);
}

void THamlib::SetMainTone(double Tone) {
    FMainTone = Tone;
    FMissingTone = 0;
    if (FActive)
        SendTone(FMainVfo, Tone);
}

void THamlib::SetSubFreq(uint32_t Freq) {
    NoteSubUnreachable();
    if (FActive)
        SendFreq(FSubVfo, Freq);
}

void THamlib::SetSubMode(const QString& Mode) {
    NoteSubUnreachable();
    if (FActive)
        SendMode(FSubVfo, Mode);
}

void THamlib::SetSubTone(double Tone) {
    FSubTone = Tone;
    FMissingTone = FSubUnreachable ? Tone : 0;
    NoteSubUnreachable();
    if (FActive)
        SendTone(FSubVfo, Tone);
}

void THamlib::SetPtt(TPtt Ptt) {
    if (KeyingRefused(Ptt, HamlibName()))
        return;
    if (FActive)
        SendPtt(Ptt);
}

void THamlib::SendPtt(TPtt Ptt) {
    int result = RIG_OK;
    SendPttKeeping(Ptt, [&] {
        result = rig_set_ptt(FRig, RIG_VFO_CURR, Ptt == ttPttOn ? RIG_PTT_ON : RIG_PTT_OFF);
        return result == RIG_OK;
    });
    Check(result, "switching the transmitter");
}

namespace {

TFreqRanges RangesOf(const freq_range_t* list) {
    TFreqRanges ranges;
    for (int i = 0; i < HAMLIB_FRQRANGESIZ && !RIG_IS_FRNG_END(list[i]); ++i) {
        const auto hz = [](freq_t f) {
            return f <= 0 ? 0u : f >= 4294967295.0 ? 4294967295u : uint32_t(std::llround(f));
        };
        ranges.push_back({hz(list[i].startf), hz(list[i].endf)});
    }
    return ranges;
}

} // namespace

TFreqRanges THamlib::ReceiveRanges() const {
    return FRig ? RangesOf(FRig->state.rx_range_list) : TFreqRanges();
}

TFreqRanges THamlib::TransmitRanges() const {
    return FRig ? RangesOf(FRig->state.tx_range_list) : TFreqRanges();
}

void THamlib::SetSatelliteMode(TSatelliteMode SatelliteMode) {
    if (!FActive)
        return;
    if (SendSatelliteMode(SatelliteMode))
        FSatelliteMode = SatelliteMode;
}

bool THamlib::SendSatelliteMode(TSatelliteMode SatelliteMode) {
    const int on = SatelliteMode == tsSatellite ? 1 : 0;
    if (rig_has_set_func(FRig, RIG_FUNC_SATMODE)) {
        Check(rig_set_func(FRig, RIG_VFO_CURR, RIG_FUNC_SATMODE, on), "switching satellite mode");
        return true;
    }
    if (FRig->caps->set_split_vfo && FSubVfo != RIG_VFO_NONE) {
        // Without a satellite mode, receive on main and transmit on sub: split operation.
        Check(rig_set_split_vfo(FRig, RIG_VFO_CURR, on ? RIG_SPLIT_ON : RIG_SPLIT_OFF, FSubVfo),
              "switching split operation");
        return true;
    }
    // A radio with neither works as the FT-2000 does: nothing sent, nothing recorded.
    return false;
}
