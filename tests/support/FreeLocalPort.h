#pragma once
// A free local TCP port for a server a test starts (rigctld, rotctld).

#include <QtGlobal>

// A port below Linux's ephemeral range (32768 and up): the kernel never hands it to another
// test's outgoing connection as its source port while the server starts, which a port taken from
// that range can be. Free unless another process binds it in between: the caller starts its
// server again on another one then. 0 when none is found.
quint16 FreeLocalPort();
