#pragma once
// How long the main window takes to show a typed key while it works: key presses posted from
// another thread at random moments, about 20 a second, the way a typist's keys arrive.

#include "uMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputDevice>
#include <QKeyEvent>
#include <QLineEdit>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

// Each sample the milliseconds from a key press to the contact box showing its character.
inline std::vector<double> TypedKeys(TMain& main, int count, unsigned seed) {
    auto* box = main.findChild<QLineEdit*>(QStringLiteral("edtQso"));
    box->clear();
    std::vector<double> samples;
    std::atomic<qint64> postedNs{0};
    QElapsedTimer clock;
    clock.start();
    QObject::connect(box, &QLineEdit::textChanged, box, [&](const QString& text) {
        if (!text.isEmpty() && postedNs.load() != 0)
            samples.push_back(double(clock.nsecsElapsed() - postedNs.exchange(0)) / 1e6);
    });
    // Made on this thread before the typist's first key event asks for it.
    QInputDevice::primaryKeyboard();
    std::thread typist([&] {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> pause(20, 80);
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
            postedNs = clock.nsecsElapsed();
            QCoreApplication::postEvent(box, new QKeyEvent(QEvent::KeyPress, Qt::Key_A,
                                                           Qt::NoModifier, QStringLiteral("a")));
            // The next key after this one has shown, as a typist's keys never overtake.
            while (postedNs.load() != 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    while (samples.size() < size_t(count)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        if (box->text().size() > 20)
            box->clear();
    }
    typist.join();
    QObject::disconnect(box, nullptr, box, nullptr);
    return samples;
}
