#include "HamlibRotator.h"

#include "HamlibNetProbe.h"

#include <hamlib/rotator.h>

#include <clocale>

namespace {

// How long NET rotctl's address may take to resolve and take a connection, as for the radios.
constexpr int kNetProbeMs = 3000;

} // namespace

HamlibRotator::HamlibRotator(int model, const QString& port, const RotatorLine& line)
    : FModel(model), FPort(port) {
    // Hamlib talks on stderr at every command otherwise.
    rig_set_debug(RIG_DEBUG_ERR);
    FRot = rot_init(rot_model_t(model));
    if (!FRot)
        throw RotatorError(QStringLiteral("Hamlib knows no rotator model %1 (rotctl -l lists them)")
                               .arg(model)
                               .toStdString());
    if (!port.isEmpty())
        SetConf("rot_pathname", port);
    if (FRot->caps->port_type == RIG_PORT_SERIAL) {
        SetConf("serial_speed", QString::number(line.BaudRate));
        SetConf("data_bits", QString::number(line.DataBits));
        SetConf("stop_bits", QString::number(line.StopBits));
        SetConf("serial_parity", line.Parity);
        SetConf("serial_handshake", line.Handshake);
    }
}

HamlibRotator::~HamlibRotator() {
    if (FOpen)
        rot_close(FRot);
    rot_cleanup(FRot);
}

QString HamlibRotator::Name() const {
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(FRot->caps->mfg_name),
                                       QString::fromUtf8(FRot->caps->model_name));
}

RotatorRanges HamlibRotator::Ranges() const {
    // The state starts as the model's capabilities; NET rotctl fills it from rotctld on open.
    return {FRot->state.min_az, FRot->state.max_az, FRot->state.min_el, FRot->state.max_el};
}

void HamlibRotator::SetConf(const char* name, const QString& value) {
    const token_t token = rot_token_lookup(FRot, name);
    const int result =
        token == RIG_CONF_END ? -RIG_ECONF : rot_set_conf(FRot, token, value.toUtf8().constData());
    if (result != RIG_OK) {
        const QString message =
            QStringLiteral("%1 \"%2\": %3")
                .arg(QLatin1String(name), value, QString::fromUtf8(rigerror2(result)).trimmed());
        rot_cleanup(FRot);
        FRot = nullptr;
        throw RotatorError(message.toStdString());
    }
}

void HamlibRotator::Check(int result, const char* what) {
    if (result == RIG_OK)
        return;
    // Closed, so that the next call opens the port afresh: a rotctld that was restarted, or a
    // serial adapter plugged in again, is reached again when it answers.
    if (FOpen)
        rot_close(FRot);
    FOpen = false;
    throw RotatorError(QStringLiteral("%1: %2")
                           .arg(QLatin1String(what), QString::fromUtf8(rigerror2(result)).trimmed())
                           .toStdString());
}

void HamlibRotator::Open() {
    if (FOpen)
        return;
    if (FModel == ROT_MODEL_NETROTCTL) {
        // Hamlib's own default address when the port is left empty.
        const QString failure = ProbeTcpAddress(
            SplitHostPort(FPort, QStringLiteral("localhost"), QStringLiteral("4533")), kNetProbeMs,
            QStringLiteral("rotctld"));
        if (!failure.isEmpty())
            throw RotatorError(QStringLiteral("open: %1").arg(failure).toStdString());
    }
    // Hamlib 4.5's network backend restores the numeric locale from a name freed by its own
    // setlocale() call unless "C" is already in force; the program formats numbers with QLocale.
    std::setlocale(LC_NUMERIC, "C");
    const int result = rot_open(FRot);
    if (result != RIG_OK) {
        // Hamlib 4.5 leaves the port marked open when the backend's own open fails (rotctld
        // reached but silent), and every later rot_open is then refused: closed here, the next
        // attempt starts afresh.
        if (FRot->state.comm_state)
            rot_close(FRot);
        throw RotatorError(QStringLiteral("open: %1")
                               .arg(QString::fromUtf8(rigerror2(result)).trimmed())
                               .toStdString());
    }
    FOpen = true;
}

void HamlibRotator::SetPosition(const RotatorPosition& position) {
    Open();
    Check(
        rot_set_position(FRot, azimuth_t(position.AzimuthDeg), elevation_t(position.ElevationDeg)),
        "set position");
}

std::optional<RotatorPosition> HamlibRotator::Position() {
    if (!FRot->caps->get_position)
        return std::nullopt;
    Open();
    azimuth_t az = 0;
    elevation_t el = 0;
    Check(rot_get_position(FRot, &az, &el), "get position");
    return RotatorPosition{az, el};
}

void HamlibRotator::Stop() {
    Open();
    if (FRot->caps->stop)
        Check(rot_stop(FRot), "stop");
}
