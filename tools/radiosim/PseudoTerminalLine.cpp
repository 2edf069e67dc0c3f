// Reads the line settings with termios2, which holds any rate in bit/s (also those termios
// has no constant for). Its header cannot share a file with <termios.h>.

#include "PseudoTerminal.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace radiosim {

LineSettings PseudoTerminal::Line() const {
    LineSettings line;
    termios2 tio{};
    if (FSlaveKeepAlive < 0 || ::ioctl(FSlaveKeepAlive, TCGETS2, &tio) != 0)
        return line;
    line.BaudRate = int(tio.c_ospeed);
    switch (tio.c_cflag & CSIZE) {
    case CS5:
        line.DataBits = 5;
        break;
    case CS6:
        line.DataBits = 6;
        break;
    case CS7:
        line.DataBits = 7;
        break;
    default:
        line.DataBits = 8;
    }
    line.StopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
    if (tio.c_cflag & PARENB) {
        const bool odd = tio.c_cflag & PARODD;
        if (tio.c_cflag & CMSPAR)
            line.Parity = odd ? 'M' : 'S';
        else
            line.Parity = odd ? 'O' : 'E';
    }
    line.RtsCts = tio.c_cflag & CRTSCTS;
    line.XonXoffOut = tio.c_iflag & IXON;
    line.XonXoffIn = tio.c_iflag & IXOFF;
    return line;
}

} // namespace radiosim
