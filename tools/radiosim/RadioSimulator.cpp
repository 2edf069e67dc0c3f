/*
 * Runs the engine that the radio models share: a thread reads the master side of the
 * pseudo-terminal, cuts the bytes into commands, has the model execute them, logs them and sends
 * the answers. Callers on other threads read or change the same state and log under FMutex, which
 * is released before any wire-time sleep, observer call or write. FWriteMutex separately keeps an
 * answer and an unsolicited frame from mixing. Create builds the model first and starts the thread
 * afterwards, and Stop must end the thread before the model's overrides are destroyed.
 */
#include "RadioSimulator.h"

#include "Ft2000Simulator.h"
#include "Ft847Simulator.h"
#include "IcomSimulator.h"
#include "PseudoTerminal.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace radiosim {

using Clock = std::chrono::steady_clock;

namespace {
// Read in both directions, so a name given by ModelName parses back to the same model.
const struct {
    Model Value;
    const char* Name;
} kModelNames[] = {
    {Model::Ft847, "FT-847"},   {Model::Ft2000, "FT-2000"}, {Model::Ic9700, "IC-9700"},
    {Model::Ic9100, "IC-9100"}, {Model::Ic910, "IC-910"},
};
} // namespace

bool ParseModel(const QString& text, Model& model) {
    for (const auto& entry : kModelNames)
        if (text.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
            model = entry.Value;
            return true;
        }
    return false;
}

QString ModelName(Model model) {
    for (const auto& entry : kModelNames)
        if (entry.Value == model)
            return QLatin1String(entry.Name);
    return QString();
}

// On false, vfo keeps the value the caller gave it.
bool ParseVfo(const QString& text, Vfo& vfo) {
    const QString lower = text.toLower();
    if (lower == QLatin1String("main"))
        vfo = Vfo::Main;
    else if (lower == QLatin1String("sub"))
        vfo = Vfo::Sub;
    else if (lower == QLatin1String("satrx"))
        vfo = Vfo::SatRx;
    else if (lower == QLatin1String("sattx"))
        vfo = Vfo::SatTx;
    else
        return false;
    return true;
}

std::unique_ptr<RadioSimulator> RadioSimulator::Create(Model model) {
    std::unique_ptr<RadioSimulator> radio;
    if (model == Model::Ft847)
        radio = std::make_unique<Ft847Simulator>();
    else if (model == Model::Ft2000)
        radio = std::make_unique<Ft2000Simulator>();
    else
        radio = std::make_unique<IcomSimulator>(model);
    // Started only once the object is complete, because the thread calls virtuals such as
    // EndsCommand and Execute. If Start throws, the unique_ptr destroys the radio, and Stop copes
    // with a missing terminal and thread.
    radio->Start();
    return radio;
}

RadioSimulator::RadioSimulator(Model model) : FModel(model) {}

RadioSimulator::~RadioSimulator() {
    // By now the derived part is gone, so a model has to call Stop in its own destructor, as
    // Ft847Simulator does. This second call then finds no thread to join.
    Stop();
}

QString RadioSimulator::DevicePath() const {
    return FPty ? FPty->SlavePath() : QString();
}

LineSettings RadioSimulator::Line() const {
    return FPty ? FPty->Line() : LineSettings();
}

void RadioSimulator::Start() {
    FPty = std::make_unique<PseudoTerminal>();
    FWakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Comes last because Run uses FPty and FWakeFd without a lock.
    FThread = std::thread([this] { Run(); });
}

void RadioSimulator::Stop() {
    if (FThread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FStopping = true;
        }
        const uint64_t one = 1;
        // Ends a poll that has no timeout. Run never reads the eventfd, so it stays readable and
        // the wake-up is kept even if the thread is busy now.
        [[maybe_unused]] ssize_t ignored = ::write(FWakeFd, &one, sizeof one);
        // Waits for a reply in progress, its delay and wire time included. Stop must therefore be
        // called from another thread, not from the command observer. The descriptors are closed
        // only after this, when nothing polls them.
        FThread.join();
    }
    if (FWakeFd >= 0)
        ::close(FWakeFd);
    FWakeFd = -1;
    if (FPty)
        FPty->Close();
}

QList<LoggedCommand> RadioSimulator::Commands() const {
    std::lock_guard<std::mutex> lock(FMutex);
    return FLog;
}

QStringList RadioSimulator::CommandTexts() const {
    QStringList texts;
    // Commands() locks and returns a copy, so FMutex must not be held here.
    for (const LoggedCommand& command : Commands())
        texts << command.Text;
    return texts;
}

void RadioSimulator::ClearCommands() {
    std::lock_guard<std::mutex> lock(FMutex);
    FLog.clear();
}

bool RadioSimulator::WaitForCommands(int count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(FMutex);
    // The predicate is tested before waiting, so commands already in the log count. ClearCommands
    // starts the count again from zero.
    return FChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return FLog.size() >= count; });
}

bool RadioSimulator::WaitUntilIdle(int timeoutMs) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
        // Bytes still queued in the terminal are not yet seen by the thread; poll for them.
        if (!FBusy && (!FPty || FPty->PendingInput() == 0))
            return true;
        if (Clock::now() >= deadline)
            return false;
        // Bytes arriving in the terminal do not signal FChanged, hence the short slices instead of
        // one wait up to the deadline.
        FChanged.wait_for(lock, std::chrono::milliseconds(2));
    }
}

RadioState RadioSimulator::State() const {
    std::lock_guard<std::mutex> lock(FMutex);
    return FState;
}

void RadioSimulator::SetState(const RadioState& state) {
    std::lock_guard<std::mutex> lock(FMutex);
    // Replaces everything, CAT, satellite and address settings included, and sends nothing. Each
    // Mode name is taken as given, not derived from its ModeCode.
    FState = state;
}

void RadioSimulator::SetDial(Vfo vfo, uint32_t freq) {
    QByteArray unsolicited;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        VfoOf(vfo).Freq = freq;
        unsolicited = DialTurned(vfo);
    }
    // Called after the lock is released, since SendUnsolicited takes FMutex itself and the mutex
    // is not recursive.
    SendUnsolicited(unsolicited);
}

bool RadioSimulator::SetPanelMode(Vfo vfo, const QString& mode) {
    QByteArray unsolicited;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        const int code = ModeCode(mode);
        // An unknown name leaves the VFO as it was and sends nothing.
        if (code < 0)
            return false;
        SetModeCode(VfoOf(vfo), code);
        unsolicited = ModeTurned(vfo);
    }
    SendUnsolicited(unsolicited);
    return true;
}

QByteArray RadioSimulator::DialTurned(Vfo) {
    return {};
}

QByteArray RadioSimulator::ModeTurned(Vfo) {
    return {};
}

void RadioSimulator::SetEchoBack(bool on) {
    std::lock_guard<std::mutex> lock(FMutex);
    FState.EchoBack = on;
}

void RadioSimulator::SetTransceive(bool on) {
    std::lock_guard<std::mutex> lock(FMutex);
    FState.Transceive = on;
}

void RadioSimulator::SetAddress(uint8_t address) {
    std::lock_guard<std::mutex> lock(FMutex);
    FState.Address = address;
}

void RadioSimulator::SetPanelSatelliteMode(bool on) {
    std::lock_guard<std::mutex> lock(FMutex);
    FState.SatelliteMode = on;
}

void RadioSimulator::SendUnsolicited(const QByteArray& bytes) {
    if (bytes.isEmpty() || !FPty)
        return;
    std::chrono::nanoseconds byteTime;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        // Silent also holds back dial and mode frames. The other behaviours and the reply delay do
        // not affect them.
        if (FBehaviour == ReplyBehaviour::Silent)
            return;
        byteTime = ByteTime();
    }
    Transmit(bytes, Clock::now(), byteTime);
}

void RadioSimulator::SetPanelFilter(Vfo vfo, int filter) {
    std::lock_guard<std::mutex> lock(FMutex);
    VfoOf(vfo).Filter = filter;
}

void RadioSimulator::SetPanelModeCode(Vfo vfo, int code) {
    std::lock_guard<std::mutex> lock(FMutex);
    SetModeCode(VfoOf(vfo), code);
}

void RadioSimulator::SetModeCode(VfoState& vfo, int code) const {
    vfo.ModeCode = code;
    // ModeName is virtual, yet a model's constructor may call this, as Ft847Simulator's does: its
    // own table is already in force there.
    vfo.Mode = ModeName(code);
}

void RadioSimulator::SetReplyBehaviour(ReplyBehaviour behaviour, int shortLength) {
    std::lock_guard<std::mutex> lock(FMutex);
    FBehaviour = behaviour;
    FShortLength = std::max(0, shortLength);
}

void RadioSimulator::SetReplyDelay(int ms) {
    std::lock_guard<std::mutex> lock(FMutex);
    FReplyDelayMs = std::max(0, ms);
}

void RadioSimulator::SetBaudRate(int baud, int bitsPerCharacter) {
    std::lock_guard<std::mutex> lock(FMutex);
    FBaud = std::max(0, baud);
    FBitsPerCharacter = std::max(1, bitsPerCharacter);
}

void RadioSimulator::SetCommandObserver(std::function<void(const LoggedCommand&)> observer) {
    std::lock_guard<std::mutex> lock(FMutex);
    FObserver = std::move(observer);
}

std::chrono::nanoseconds RadioSimulator::ByteTime() const {
    if (FBaud <= 0)
        return std::chrono::nanoseconds(0);
    // Multiplied in 64 bits, as the product exceeds 32. At 9600 baud and 10 bits this gives
    // 1041666 ns, about 1.04 ms per byte.
    return std::chrono::nanoseconds(int64_t(FBitsPerCharacter) * 1000000000LL / FBaud);
}

void RadioSimulator::SleepUntil(const Clock::time_point& when) const {
    std::this_thread::sleep_until(when);
}

void RadioSimulator::Run() {
    // Kept across reads, so a command that arrives in pieces is still put together.
    QByteArray pending;
    // When the line is free again: incoming bytes queue behind one another on the wire.
    Clock::time_point wireFree;
    char buffer[256];
    for (;;) {
        pollfd fds[2] = {{FPty->MasterFd(), POLLIN, 0}, {FWakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;
        if (!(fds[0].revents & POLLIN)) {
            // A hang-up cannot normally happen (the slave is held open); do not spin on one.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        const ssize_t n = ::read(FPty->MasterFd(), buffer, sizeof buffer);
        if (n <= 0)
            continue;
        std::chrono::nanoseconds byteTime;
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FBusy = true;
            byteTime = ByteTime();
        }
        if (byteTime.count() > 0) {
            // A five-byte frame read at once at 9600 baud is handled about 5.2 ms later. Counting
            // from now when wireFree is past keeps idle time from shortening the wait.
            wireFree = std::max(wireFree, Clock::now()) + byteTime * n;
            SleepUntil(wireFree);
        }
        // EndsCommand is asked after every single byte: the FT-847 tests for exactly five, and one
        // read may hold several commands.
        for (ssize_t i = 0; i < n; ++i) {
            pending += buffer[i];
            QByteArray answer;
            LoggedCommand logged;
            std::function<void(const LoggedCommand&)> observer;
            {
                std::lock_guard<std::mutex> lock(FMutex);
                if (!EndsCommand(pending))
                    continue;
                // Cleared so that a note from the previous command is not logged with this one.
                FIgnored.clear();
                FMeaning.clear();
                // Runs with FMutex held, so an override must not call the public methods that lock
                // it.
                answer = Execute(pending);
                logged = LoggedCommand{QDateTime::currentDateTime(), pending, CommandText(pending),
                                       FIgnored, FMeaning};
                FLog << logged;
                // Copied so that it runs without the lock and may itself call State() or
                // SetDial().
                observer = FObserver;
                pending.clear();
            }
            // Signalled before the answer goes out, so WaitForCommands can return ahead of the
            // reply; WaitUntilIdle waits for that too.
            FChanged.notify_all();
            if (observer)
                observer(logged);
            if (!answer.isEmpty())
                Answer(answer);
        }
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FBusy = false;
            if (FStopping)
                return;
        }
        FChanged.notify_all();
    }
}

void RadioSimulator::Answer(const QByteArray& full) {
    QByteArray answer;
    int delayMs;
    std::chrono::nanoseconds byteTime;
    {
        std::lock_guard<std::mutex> lock(FMutex);
        switch (FBehaviour) {
        case ReplyBehaviour::Normal:
            answer = full;
            break;
        case ReplyBehaviour::Silent:
            return;
        case ReplyBehaviour::Short:
            // The default of 3 leaves three of the four frequency bytes of an FT-847 status; a
            // length beyond the answer sends it whole.
            answer = full.left(FShortLength);
            break;
        case ReplyBehaviour::Malformed:
            // For 145.8 MHz the FT-847 status starts with byte 14, which becomes 1A.
            answer = Malform(full);
            break;
        case ReplyBehaviour::Noise:
            answer.resize(full.size());
            do {
                for (char& c : answer)
                    c = char(QRandomGenerator::global()->bounded(256));
            } while (ReadsAsAnswer(answer));
            break;
        }
        delayMs = FReplyDelayMs;
        byteTime = ByteTime();
    }
    // Counted from after the request's own wire time; the answer's bytes are then paced from the
    // end of the delay.
    auto next = Clock::now() + std::chrono::milliseconds(delayMs);
    if (delayMs > 0)
        SleepUntil(next);
    Transmit(answer, next, byteTime);
}

void RadioSimulator::Transmit(const QByteArray& answer, Clock::time_point next,
                              std::chrono::nanoseconds byteTime) {
    std::lock_guard<std::mutex> writing(FWriteMutex);
    // Waiting for the write lock may have used up the start time; without this the first bytes
    // would leave in a burst.
    next = std::max(next, Clock::now());
    // Each byte reaches the other end one character time after the previous one.
    const int chunk = byteTime.count() > 0 ? 1 : answer.size();
    for (int sent = 0; sent < answer.size();) {
        if (byteTime.count() > 0) {
            // Steps along fixed times, so a sleep that overruns does not add up over the answer.
            next += byteTime;
            SleepUntil(next);
        }
        const ssize_t n = ::write(FPty->MasterFd(), answer.constData() + sent,
                                  std::min(chunk, int(answer.size()) - sent));
        if (n > 0) {
            sent += int(n);
        } else if (errno == EAGAIN || errno == EINTR) {
            // The master is non-blocking, so a full buffer gives EAGAIN. Wait up to 100 ms for
            // room, then try the same bytes again; other errors drop the rest.
            pollfd out{FPty->MasterFd(), POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else {
            return;
        }
    }
}

} // namespace radiosim
