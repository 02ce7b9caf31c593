/*
 * Opens a port by name, either through NetworkSerialPort for network names or as a local device
 * set to 57600 baud, 8N1, with no flow control. When it fails, it works out a readable reason.
 * m_net is non-null only while a network port is open, and every method checks it first before
 * falling back to m_port. m_written and m_read count bytes on both paths. When a local open fails,
 * localPortProblem inspects the device node, and processesHolding scans /proc to name whoever
 * holds a busy port.
 */
#include "serial/qt_serial_port.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ledsmith {

namespace {

// A bare name gets a /dev/ prefix and an absolute path stays as it is, e.g. "ttyUSB0" becomes
// "/dev/ttyUSB0".
QString devicePathOf(const QString& name) {
    return name.startsWith(u'/') ? name : QStringLiteral("/dev/") + name;
}

bool looksLikeUsb(const QString& name) {
    return name.contains(QLatin1String("USB")) || name.contains(QLatin1String("ACM")) ||
           name.contains(QLatin1String("/serial/by-"));
}

} // namespace

QStringList processesHolding(const QString& devicePath) {
    // Resolving symlinks makes a /dev/serial/by-id link and its device compare equal. A device
    // that does not exist yields an empty path, so no holders are reported.
    const QString target = QFileInfo(devicePath).canonicalFilePath();
    QStringList found;
    if (target.isEmpty())
        return found;
    const QString self = QString::number(QCoreApplication::applicationPid());
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        // Non-numeric /proc entries give toInt() == 0 and are skipped along with this process.
        if (pid == self || pid.toInt() <= 0)
            continue;
        // Other users' descriptors are unreadable without root; those processes are simply not named.
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        const QStringList entries = fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& fd : entries) {
            // Each fd entry is a symlink to the opened file, so it is compared against the
            // canonical device path.
            if (QFile::symLinkTarget(fds.filePath(fd)) != target)
                continue;
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            const QString command =
                comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
            // The bare pid is used when comm cannot be read.
            found << (command.isEmpty() ? pid : QStringLiteral("%1 (%2)").arg(pid, command));
            // Stopping at the first matching descriptor names each process once, even if it holds
            // the device several times.
            break;
        }
    }
    return found;
}

QString localPortProblem(const QString& name, QSerialPort::SerialPortError error, const QString& systemText) {
    const QString path = devicePathOf(name);
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // The checks run in order: missing device, then missing permission, then busy port, otherwise
    // the system's own text.
    if (::stat(native.constData(), &st) != 0) {
        if (looksLikeUsb(name))
            return QCoreApplication::translate("SerialPort",
                                               "串口 %1 不存在: USB 转串口线已拔出或没有插好, 请插好后重试")
                .arg(name);
        return QCoreApplication::translate("SerialPort", "串口 %1 不存在").arg(name);
    }
    // Only EACCES counts as a permission problem; other access() failures fall through to the
    // later checks.
    if (::access(native.constData(), R_OK | W_OK) != 0 && errno == EACCES) {
        const struct group* g = ::getgrgid(st.st_gid);
        // The group to join is the device's owning group; an unknown group or gid 0 falls back to
        // suggesting dialout.
        const QString group = g && g->gr_gid != 0 ? QString::fromLocal8Bit(g->gr_name) : QStringLiteral("dialout");
        return QCoreApplication::translate(
                   "SerialPort",
                   "没有权限打开串口 %1: 请把当前用户加入 %2 组 (sudo usermod -aG %2 $USER), 然后重新登录")
            .arg(name, group);
    }
    // Once the device exists and is accessible, these errors are taken to mean another process has
    // it open.
    if (error == QSerialPort::PermissionError || error == QSerialPort::OpenError) {
        const QStringList holders = processesHolding(path);
        if (!holders.isEmpty())
            return QCoreApplication::translate("SerialPort", "串口 %1 正被其他程序占用 (进程 %2), 请先关闭它")
                .arg(name, holders.join(QStringLiteral(", ")));
        return QCoreApplication::translate("SerialPort", "串口 %1 正被其他程序占用, 请先关闭它").arg(name);
    }
    return systemText;
}

QtSerialPort::QtSerialPort() = default;
QtSerialPort::~QtSerialPort() {
    close();
}

QStringList QtSerialPort::listPorts() const {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names << info.portName();
    sortByPortNumber(names);
    return names;
}

bool QtSerialPort::open(const QString& name) {
    // Closing first means switching names never leaves the old port open, and a stale problem text
    // is cleared.
    close();
    m_problem.clear();
    if (isNetworkPortName(name)) {
        if (!m_net)
            m_net = std::make_unique<NetworkSerialPort>();
        if (!m_net->open(name)) {
            // The problem is copied before reset because problem() only asks m_net while it
            // exists.
            m_problem = m_net->problem();
            m_net.reset();
            return false;
        }
        m_name = name;
        return true;
    }
    // QSerialPort takes both a device name and a full path.
    m_port.setPortName(name);
    m_port.setBaudRate(QSerialPort::Baud57600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_problem = localPortProblem(name, m_port.error(), m_port.errorString());
        // The reason now lives in m_problem, so the port starts the next open without a leftover
        // error.
        m_port.clearError();
        return false;
    }
    // A pseudo-terminal has no modem lines; the failure is harmless there.
    m_port.setDataTerminalReady(true);
    m_port.setRequestToSend(true);
    // Clearing here keeps a failed modem-line call from lingering in error().
    m_port.clearError();
    m_name = name;
    return true;
}

void QtSerialPort::close() {
    if (m_net) {
        m_net->close();
        m_net.reset();
    }
    if (m_port.isOpen()) {
        // Let queued bytes reach the line before the device goes away.
        m_port.waitForBytesWritten(200);
        m_port.close();
    }
    m_port.clearError();
    m_name.clear();
}

bool QtSerialPort::isOpen() const {
    return m_net ? m_net->isOpen() : m_port.isOpen();
}
QString QtSerialPort::portName() const {
    return m_name;
}

QString QtSerialPort::problem() const {
    if (m_net)
        return m_net->problem();
    // A vanished device takes precedence over the text saved at open time.
    if (lost())
        return looksLikeUsb(m_name)
                   ? QCoreApplication::translate("SerialPort", "串口 %1 已断开: USB 转串口线被拔出了").arg(m_name)
                   : QCoreApplication::translate("SerialPort", "串口 %1 已断开: 设备已不存在").arg(m_name);
    return m_problem;
}

bool QtSerialPort::lost() const {
    if (m_net)
        return m_net->lost();
    // ResourceError on an open port is what QSerialPort reports when the device disappears, such
    // as an unplugged adapter.
    return m_port.isOpen() && m_port.error() == QSerialPort::ResourceError;
}

int QtSerialPort::latencyMs() const {
    return m_net ? m_net->latencyMs() : 0;
}

void QtSerialPort::write(const uint8_t* data, int length) {
    if (length <= 0)
        return;
    if (m_net) {
        m_net->write(data, length);
        // Counts the requested length, not what the device accepted.
        m_written += length;
        return;
    }
    if (!m_port.isOpen())
        return;
    m_port.write(reinterpret_cast<const char*>(data), length);
    m_written += length;
    // Hand the bytes to the driver now: the caller pauses without an event loop.
    m_port.flush();
}

int QtSerialPort::read(uint8_t* data, int maxLength) {
    if (maxLength <= 0)
        return 0;
    if (m_net) {
        const int n = m_net->read(data, maxLength);
        m_read += n;
        return n;
    }
    if (!m_port.isOpen())
        return 0;
    // Pending writes go out before polling, so a request is on the wire before its answer is
    // looked for.
    m_port.flush();
    // Without an event loop nothing fills QSerialPort's queue; poll the device once.
    m_port.waitForReadyRead(0);
    const qint64 n = m_port.read(reinterpret_cast<char*>(data), maxLength);
    // A read error (-1) is reported as nothing read.
    if (n <= 0)
        return 0;
    m_read += n;
    return int(n);
}

qint64 QtSerialPort::pendingBytes() {
    if (m_net)
        return m_net->pendingBytes();
    if (!m_port.isOpen())
        return 0;
    // Same single poll as read(), so bytesAvailable reflects what the driver already holds.
    m_port.waitForReadyRead(0);
    return m_port.bytesAvailable();
}

bool QtSerialPort::waitForInput(int ms) {
    if (m_net)
        return m_net->waitForInput(ms);
    return m_port.isOpen() && m_port.waitForReadyRead(ms);
}

} // namespace ledsmith
