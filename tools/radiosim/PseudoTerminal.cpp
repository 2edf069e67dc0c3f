/*
 * Opens a pseudo-terminal pair for the simulator: the master end, which is read and written, and a
 * slave end kept open beside it and put in raw mode. The constructor either leaves both
 * descriptors open or throws with neither open, and Close, which the destructor also runs,
 * releases both.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace radiosim {

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string("pseudo-terminal: ") + what + ": " + std::strerror(errno));
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    FMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FMaster < 0)
        Fail("posix_openpt");
    char name[128];
    if (::grantpt(FMaster) != 0 || ::unlockpt(FMaster) != 0 ||
        ::ptsname_r(FMaster, name, sizeof name) != 0) {
        // close may overwrite errno, and Fail builds its message from errno, so the failed call's
        // value is carried across it.
        const int saved = errno;
        ::close(FMaster);
        errno = saved;
        Fail("unlock");
    }
    FSlavePath = QString::fromLocal8Bit(name);
    FSlaveKeepAlive = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (FSlaveKeepAlive < 0) {
        const int saved = errno;
        ::close(FMaster);
        errno = saved;
        Fail("open slave");
    }
    // Raw, so that no byte of a binary CAT frame is echoed, translated or held back by the
    // line discipline before the program has set its own line settings.
    termios tio{};
    if (::tcgetattr(FSlaveKeepAlive, &tio) == 0) {
        ::cfmakeraw(&tio);
        ::tcsetattr(FSlaveKeepAlive, TCSANOW, &tio);
    }
    ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal() {
    Close();
}

int PseudoTerminal::PendingInput() const {
    int pending = 0;
    if (FMaster < 0 || ::ioctl(FMaster, FIONREAD, &pending) != 0)
        return 0;
    return pending;
}

void PseudoTerminal::Close() {
    if (FSlaveKeepAlive >= 0)
        ::close(FSlaveKeepAlive);
    if (FMaster >= 0)
        ::close(FMaster);
    // -1 marks both ends as closed: a second Close does nothing, and PendingInput then answers 0.
    FSlaveKeepAlive = FMaster = -1;
}

} // namespace radiosim
