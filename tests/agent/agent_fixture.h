// Real parts for the agent's tests, each started by the test and stopped by its process id: a
// Mosquitto broker on a free loopback port, emulated cards listening on TCP, and an observer that
// keeps every message the agent publishes.
#pragma once

#include "agent/mqtt_link.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>

#include <signal.h>
#include <sys/types.h>

namespace ledsmith::test {

inline int freeLoopbackPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Polls `done` every 20 ms until it holds or timeoutMs have passed.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QThread::msleep(20);
    }
    return true;
}

inline bool portAnswers(int port) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(port));
    return s.waitForConnected(200);
}

inline void stopProcess(QProcess& p, int sig = SIGTERM) {
    if (p.state() == QProcess::NotRunning)
        return;
    ::kill(pid_t(p.processId()), sig);
    if (!p.waitForFinished(15000)) {
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(5000);
    }
}

// /usr/sbin/mosquitto with a configuration of its own: loopback only, anonymous, no persistence.
struct Broker {
    QTemporaryDir dir;
    QProcess process;
    int port = 0;
    QString extraConfig; // lines added to the configuration

    bool start(int onPort = 0) {
        port = onPort ? onPort : freeLoopbackPort();
        QFile conf(dir.filePath(QStringLiteral("mosquitto.conf")));
        if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        conf.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\nlog_type all\n%2\n")
                       .arg(port)
                       .arg(extraConfig)
                       .toUtf8());
        conf.close();
        process.setStandardOutputFile(dir.filePath(QStringLiteral("broker.log")), QIODevice::Append);
        process.setStandardErrorFile(dir.filePath(QStringLiteral("broker.log")), QIODevice::Append);
        process.start(QStringLiteral("/usr/sbin/mosquitto"), {QStringLiteral("-c"), conf.fileName()});
        return process.waitForStarted(5000) && waitUntil([&] { return portAnswers(port); }, 10000);
    }
    QString url() const { return QStringLiteral("mqtt://127.0.0.1:%1").arg(port); }
    void stop() { stopProcess(process); }
    ~Broker() { stop(); }
};

// simulate-card --listen: one card on a TCP port, its slots kept in a folder, its trace in a file.
struct Card {
    QTemporaryDir dir;
    QProcess process;
    QString port; // tcp://127.0.0.1:N
    QString store() const { return dir.filePath(QStringLiteral("store")); }
    QString tracePath() const { return dir.filePath(QStringLiteral("trace.log")); }

    // listen: tcp://127.0.0.1:0 for a free port, or the port of a card started before.
    bool start(const QString& listen = QStringLiteral("tcp://127.0.0.1:0"), const QStringList& extra = {}) {
        process.setStandardErrorFile(tracePath(), QIODevice::Append);
        process.start(dataDir() + QStringLiteral("/ledsmith-cli"),
                      QStringList{QStringLiteral("simulate-card"), QStringLiteral("--listen"), listen,
                                  QStringLiteral("--store"), store()} +
                          extra);
        if (!process.waitForStarted(10000))
            return false;
        QByteArray line;
        while (!line.contains('\n') && process.waitForReadyRead(10000))
            line += process.readAllStandardOutput();
        port = QString::fromUtf8(line).trimmed();
        return port.startsWith(QStringLiteral("tcp://"));
    }
    void stop() { stopProcess(process); }
    QByteArray slot(int k) const {
        QFile f(store() + QStringLiteral("/slot%1.prz").arg(k));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray file(const QString& name) const {
        QFile f(store() + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Lines of the card's trace holding `needle`.
    int traced(const QString& needle) const {
        QFile f(tracePath());
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return int(QString::fromUtf8(f.readAll()).split(u'\n').filter(needle).size());
    }
    ~Card() { stop(); }
};

// A throwaway authority that signed a certificate for 127.0.0.1 and localhost, and an unrelated
// authority, made with openssl in `dir`; the files are readable by the broker's own user.
struct TestCertificates {
    QString ca, otherCa, cert, key;

    bool make(const QString& dir) {
        auto run = [&](const QStringList& args) {
            QProcess p;
            p.setWorkingDirectory(dir);
            p.start(QStringLiteral("openssl"), args);
            return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        };
        auto selfSigned = [&](const QString& name, const QString& cn) {
            return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-keyout", name + ".key", "-out",
                        name + ".pem", "-subj", "/CN=" + cn});
        };
        QFile ext(dir + QStringLiteral("/san.ext"));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        if (!selfSigned(QStringLiteral("ca"), QStringLiteral("test authority")) ||
            !selfSigned(QStringLiteral("other"), QStringLiteral("other authority")) ||
            !run({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "server.key", "-out", "server.csr", "-subj",
                  "/CN=127.0.0.1"}) ||
            !run({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-days",
                  "2", "-out", "server.pem", "-extfile", "san.ext"}))
            return false;
        const auto readable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(dir, readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        for (const QString& f : QDir(dir).entryList(QDir::Files))
            QFile::setPermissions(dir + u'/' + f, readable);
        ca = dir + QStringLiteral("/ca.pem");
        otherCa = dir + QStringLiteral("/other.pem");
        cert = dir + QStringLiteral("/server.pem");
        key = dir + QStringLiteral("/server.key");
        return true;
    }
    // The broker's listener speaks TLS only.
    QString brokerConfig() const { return QStringLiteral("certfile %1\nkeyfile %2\n").arg(cert, key); }
};

// Subscribes to everything the agent publishes and keeps it.
struct Observer {
    MqttLink link;
    mutable std::mutex mutex;
    std::map<QString, QByteArray> latest;
    std::vector<std::pair<QString, QByteArray>> all;

    bool start(int port, const QString& caFile = {}) {
        link.message = [this](const QString& topic, const QByteArray& payload) {
            std::lock_guard lock(mutex);
            latest[topic] = payload;
            all.emplace_back(topic, payload);
        };
        link.connected = [this] {
            link.subscribe(QStringLiteral("ledsmith/#"));
            link.subscribe(QStringLiteral("homeassistant/#"));
        };
        MqttOptions o;
        o.host = QStringLiteral("127.0.0.1");
        o.port = port;
        o.clientId = QStringLiteral("observer-%1").arg(QCoreApplication::applicationPid());
        o.caFile = caFile;
        QString error;
        return link.start(o, &error) && waitUntil([&] { return link.isConnected(); }, 10000);
    }
    QByteArray get(const QString& topic) const {
        std::lock_guard lock(mutex);
        const auto it = latest.find(topic);
        return it == latest.end() ? QByteArray() : it->second;
    }
    std::vector<QByteArray> history(const QString& topic) const {
        std::lock_guard lock(mutex);
        std::vector<QByteArray> out;
        for (const auto& [t, p] : all)
            if (t == topic)
                out.push_back(p);
        return out;
    }
    bool publish(const QString& topic, const QByteArray& payload) {
        return link.publish(topic, payload, false) && link.flush(5000);
    }
    ~Observer() { link.stop(); }
};

// The peers most agent tests start: a Mosquitto broker, a card on a loopback TCP port and an
// observer of everything published.
struct Peers {
    Broker broker;
    Card card;
    Observer observer;
    bool start() { return broker.start() && card.start() && observer.start(broker.port); }
};

} // namespace ledsmith::test
