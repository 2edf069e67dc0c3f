/*
 * Draws random ports from 20000 to 31999 and returns the first one that a throwaway loopback
 * socket can bind.
 */
#include "FreeLocalPort.h"

#include <QRandomGenerator>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

quint16 FreeLocalPort() {
    // Seeded by process id, so test processes running side by side draw different sequences.
    static QRandomGenerator random{quint32(getpid())};
    for (int attempt = 0; attempt < 200; ++attempt) {
        const quint16 port = quint16(20000 + random.bounded(12000));
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (free)
            return port;
    }
    return 0;
}
