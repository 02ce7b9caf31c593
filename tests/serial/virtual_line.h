// A serial line in virtual time: the link's pauses advance the clock, written frames go to a card
// (usually the emulator's byte-level card) whose answer arrives after a chosen delay.
#pragma once

#include "serial/card_emulator.h"
#include "serial/pause.h"
#include "serial/serial_port.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace ledsmith::test {

class VirtualLine : public SerialPort, public Pause {
public:
    qint64 now = 0;
    std::vector<int> pauses;
    int events = 0;
    std::function<void()> onEvents;
    std::vector<QByteArray> writes;
    QStringList ports{QStringLiteral("ttyS1")};
    QSet<QString> failing;
    int opens = 0;
    int delay = 0; // ms between a write and its answer
    // Card behind each port; a port without one stays silent.
    std::map<QString, CardEmulator*> cards;
    // Answers that replace the card's: what the card sends for a written frame.
    std::function<QByteArray(const QByteArray&)> answer;

    QStringList listPorts() const override { return ports; }
    bool open(const QString& name) override {
        if (failing.contains(name))
            return false;
        m_name = name;
        m_open = true;
        ++opens;
        return true;
    }
    void close() override {
        m_open = false;
        m_name.clear();
    }
    bool isOpen() const override { return m_open; }
    QString portName() const override { return m_name; }
    void write(const uint8_t* data, int length) override {
        const QByteArray bytes(reinterpret_cast<const char*>(data), length);
        writes.push_back(bytes);
        QByteArray a;
        if (answer)
            a = answer(bytes);
        else if (auto it = cards.find(m_name); it != cards.end())
            a = it->second->receive(bytes);
        if (!a.isEmpty())
            m_arriving.push_back({now + delay, a});
    }
    int read(uint8_t* data, int maxLength) override {
        int n = 0;
        while (!m_arriving.empty() && m_arriving.front().at <= now && n < maxLength) {
            QByteArray& b = m_arriving.front().bytes;
            const int take = std::min<int>(int(b.size()), maxLength - n);
            std::memcpy(data + n, b.constData(), size_t(take));
            n += take;
            b.remove(0, take);
            if (b.isEmpty())
                m_arriving.pop_front();
        }
        return n;
    }
    void pause(int ms) override {
        pauses.push_back(ms);
        now += ms;
    }
    void processEvents() override {
        ++events;
        if (onEvents)
            onEvents();
    }
    // Bytes to arrive at time `at` whatever was written.
    void arriveAt(qint64 at, const QByteArray& bytes) { m_arriving.push_back({at, bytes}); }

private:
    struct Pending {
        qint64 at;
        QByteArray bytes;
    };
    std::deque<Pending> m_arriving;
    QString m_name;
    bool m_open = false;
};

// A package the card accepts: header "gui_kdxw", patterned body, byte 9 making the XOR 0.
inline QByteArray makePackage(int size) {
    QByteArray p(size, '\0');
    for (int i = 0; i < size; ++i)
        p[i] = char((i * 7 + 3) & 0xFF);
    if (size >= 32) {
        std::memcpy(p.data(), "gui_kdxw", 8);
        p[9] = 0;
        uint8_t x = 0;
        for (char c : p)
            x ^= uint8_t(c);
        p[9] = char(x);
    }
    return p;
}

} // namespace ledsmith::test
