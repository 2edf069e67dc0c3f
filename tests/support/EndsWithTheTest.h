#pragma once
// A server a test starts (rigctld, rotctld) is killed by the kernel when the test's process
// ends, a crash or an abort included: left running, it would hold the test's output pipe open
// and ctest would wait for it until its time-out.

#include <QProcess>

void EndsWithTheTest(QProcess& process);
