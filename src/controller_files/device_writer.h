// Writing to a file with every failure remembered, so that a full disk or a vanished folder turns
// into a reported failure instead of a short file that looks finished.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace ledsmith {

class DeviceWriter {
public:
    explicit DeviceWriter(QIODevice& device) : m_device(device), m_start(device.pos()) {}

    void put(const QByteArray& bytes) { put(bytes.constData(), bytes.size()); }
    void put(const char* data, qint64 n) {
        if (m_ok && n > 0 && m_device.write(data, n) != n)
            m_ok = false;
    }
    // Overwrites bytes at `offset` from the start, then returns to the end.
    void patch(qint64 offset, const QByteArray& bytes) {
        if (!m_ok)
            return;
        const qint64 end = m_device.pos();
        m_ok = m_device.seek(m_start + offset) && m_device.write(bytes) == bytes.size() && m_device.seek(end);
    }
    qint64 size() const { return m_device.pos() - m_start; }
    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }

private:
    QIODevice& m_device;
    qint64 m_start;
    bool m_ok = true;
};

} // namespace ledsmith
