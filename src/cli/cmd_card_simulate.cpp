// ledsmith-cli simulate-card: a controller card on a pseudo-terminal, or cards on TCP ports as behind
// serial device servers, for demos and tests without hardware.
// With --show it is also a virtual sign: a player window plays what the card has received.
#include "cli/cli.h"
#include "player/player_window.h"
#include "player/virtual_sign.h"
#include "serial/card_emulator.h"
#include "serial/network_port.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <QThread>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace ledsmith::cli {

namespace {

// Set by the signal handler and read by the polling loop, the window's stop timer and serve; it is
// atomic because the handler may run at any moment.
std::atomic<bool> g_stop{false};
// The handler only sets the flag; the loops below notice it within about 100 ms.
void onSignal(int) {
    g_stop = true;
}

// Leaves value untouched when the option is absent. Base 0 follows C conventions, so "0x20" and
// "32" both give 32. Out of range, it prints the allowed range and returns false.
bool takeInt(QStringList& args, const QString& name, int& value, int lo, int hi, Context& ctx) {
    const QString v = takeOption(args, name);
    if (v.isEmpty())
        return true;
    bool ok = false;
    const int n = v.toInt(&ok, 0);
    if (!ok || n < lo || n > hi) {
        ctx.err << "ledsmith-cli: " << name << " takes a number from " << lo << " to " << hi << "\n";
        return false;
    }
    value = n;
    return true;
}

// "1.2" -> 0x12
bool takeVersion(QStringList& args, const QString& name, uint8_t& value, Context& ctx) {
    const QString v = takeOption(args, name);
    if (v.isEmpty())
        return true;
    // Exactly two dot-separated parts are accepted: "1" leaves minor at -1 and ok2 false, and
    // "1.2.3" has three parts, so minor is -1 again; both are refused.
    const QStringList parts = v.split(u'.');
    bool ok1 = false, ok2 = false;
    const int major = parts.value(0).toInt(&ok1), minor = parts.size() == 2 ? parts[1].toInt(&ok2) : -1;
    if (!ok1 || !ok2 || major < 0 || major > 15 || minor < 0 || minor > 15) {
        ctx.err << "ledsmith-cli: " << name << " takes MAJOR.MINOR, each 0-15\n";
        return false;
    }
    // Major goes in the high nibble and minor in the low one: "1.2" gives 1 << 4 | 2 = 0x12.
    value = uint8_t(major << 4 | minor);
    return true;
}

// Cards of one process tell themselves apart by name: "显示屏1" -> "显示屏3", "门口" -> "门口3".
QString numberedName(const QString& name, int n) {
    // Only trailing digits are stripped; a name made only of digits, such as "12", becomes just
    // the number, e.g. "3".
    QString base = name;
    while (!base.isEmpty() && base.back().isDigit())
        base.chop(1);
    return base + QString::number(n);
}

int runSimulate(Context& ctx, QStringList args) {
    CardEmulator card;
    CardIdentity& id = card.identity;
    // The locals start from the emulator's defaults, so an absent option keeps the default; they
    // are ints so each value can be range-checked before the narrowing casts below.
    int model = id.model_code, width = id.width, height = id.height, color = id.color, oe = id.oe, da = id.da;
    int maxPrograms = card.run.max_programs, fps = card.run.fps, load = card.run.load, ack = card.faults.ack_code;
    LinePacing pacing;
    CardFaults& f = card.faults;
    const QString name = takeOption(args, QStringLiteral("--name"));
    const QString scan = takeOption(args, QStringLiteral("--scan"));
    const QString serial = takeOption(args, QStringLiteral("--serial"));
    const QString store = takeOption(args, QStringLiteral("--store"));
    const QString linkPath = takeOption(args, QStringLiteral("--link"));
    const QString listen = takeOption(args, QStringLiteral("--listen"));
    int count = 1;
    const bool quiet = takeFlag(args, QStringLiteral("--quiet"));
    const bool showSign = takeFlag(args, QStringLiteral("--show"));
    int mode = 0;
    f.only_one = takeFlag(args, QStringLiteral("--only-one"));
    // The && chain stops at the first bad option, which has already printed its own message.
    const bool ok = takeInt(args, QStringLiteral("--model"), model, 0, 255, ctx) &&
                    takeInt(args, QStringLiteral("--width"), width, 0, 65535, ctx) &&
                    takeInt(args, QStringLiteral("--height"), height, 0, 65535, ctx) &&
                    takeInt(args, QStringLiteral("--color"), color, 0, 255, ctx) &&
                    takeInt(args, QStringLiteral("--oe"), oe, 0, 255, ctx) &&
                    takeInt(args, QStringLiteral("--da"), da, 0, 255, ctx) &&
                    takeInt(args, QStringLiteral("--max-programs"), maxPrograms, 0, 255, ctx) &&
                    takeInt(args, QStringLiteral("--fps"), fps, 0, 255, ctx) &&
                    takeInt(args, QStringLiteral("--load"), load, 0, 255, ctx) &&
                    takeInt(args, QStringLiteral("--ack"), ack, 2, 3, ctx) &&
                    takeInt(args, QStringLiteral("--lose-acks"), f.lose_acks, -1, 1 << 30, ctx) &&
                    takeInt(args, QStringLiteral("--lose-every"), f.lose_every, 0, 1 << 30, ctx) &&
                    takeInt(args, QStringLiteral("--split"), f.split, -1, 1 << 30, ctx) &&
                    takeInt(args, QStringLiteral("--noise"), f.noise, 0, 1000, ctx) &&
                    takeInt(args, QStringLiteral("--bad-check"), f.bad_check, -1, 1 << 30, ctx) &&
                    takeInt(args, QStringLiteral("--baud"), pacing.baud, 0, 4000000, ctx) &&
                    takeInt(args, QStringLiteral("--answer-delay"), pacing.answer_delay_ms, 0, 60000, ctx) &&
                    takeInt(args, QStringLiteral("--mode"), mode, 0, 3, ctx) &&
                    takeInt(args, QStringLiteral("--count"), count, 1, 1000, ctx) &&
                    takeVersion(args, QStringLiteral("--hw"), id.hardware, ctx) &&
                    takeVersion(args, QStringLiteral("--sw"), id.software, ctx);
    if (!ok)
        return 2;
    // Whatever takeOption and takeFlag did not consume is unknown.
    if (!args.isEmpty()) {
        ctx.err << "ledsmith-cli: unknown arguments: " << args.join(u' ') << "\n";
        return 2;
    }
    if (!serial.isEmpty()) {
        // The serial must decode to exactly 12 bytes, i.e. 24 hexadecimal digits.
        const QByteArray bytes = QByteArray::fromHex(serial.toLatin1());
        if (bytes.size() != 12) {
            ctx.err << "ledsmith-cli: --serial takes 24 hexadecimal digits\n";
            return 2;
        }
        id.serial = bytes;
    }
    if (!name.isEmpty())
        id.name = name;
    if (!scan.isEmpty())
        id.scan = scan;
    // These casts cannot truncate: every value was range-checked above to fit its field.
    id.model_code = uint8_t(model);
    id.width = uint16_t(width);
    id.height = uint16_t(height);
    id.color = uint8_t(color);
    id.oe = uint8_t(oe);
    id.da = uint8_t(da);
    card.run.max_programs = uint8_t(maxPrograms);
    card.run.fps = uint8_t(fps);
    card.run.load = uint8_t(load);
    f.ack_code = uint8_t(ack);
    card.store_dir = store;
    if (!quiet)
        card.trace = [](const QString& line) { std::fprintf(stderr, "card: %s\n", line.toUtf8().constData()); };

    NetworkPortName address;
    if (!listen.isEmpty()) {
        QString why;
        // Only a plain TCP address is accepted; any other kind that parseNetworkPortName
        // recognises is refused.
        if (!parseNetworkPortName(listen, address, &why) || address.kind != NetworkPortName::Kind::Raw) {
            ctx.err << "ledsmith-cli: --listen takes tcp://ADDRESS:PORT"
                    << (why.isEmpty() ? QString() : QStringLiteral(" (") + why + u')') << "\n";
            return 2;
        }
        // Card i listens on PORT + i, so the last port must not pass 65535: port 65530 with
        // --count 10 would need 65539 and is refused. Port 0 lets the system pick a free port for
        // each card.
        if (address.port != 0 && int(address.port) + count - 1 > 65535) {
            ctx.err << "ledsmith-cli: --count " << count << " cards do not fit above port " << address.port << "\n";
            return 2;
        }
    } else if (count != 1) {
        ctx.err << "ledsmith-cli: --count needs --listen\n";
        return 2;
    }
    if ((showSign || !linkPath.isEmpty()) && count != 1) {
        ctx.err << "ledsmith-cli: --show and --link take one card\n";
        return 2;
    }
    if (!linkPath.isEmpty() && !listen.isEmpty()) {
        ctx.err << "ledsmith-cli: --link names a pseudo-terminal; a listening card has none\n";
        return 2;
    }
    // A window needs a widget application on a real display platform; the offscreen platform
    // cannot show one.
    if (showSign && (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
                     QGuiApplication::platformName() == QLatin1String("offscreen"))) {
        ctx.err << "ledsmith-cli: --show needs a display\n";
        return 1;
    }
    // One process, one serving thread per card; card i listens on PORT + i (port 0: any free ones).
    std::vector<std::unique_ptr<PtyCardEmulator>> cards;
    // On any failure the function returns 1; emulators already created are destroyed with the
    // vector.
    for (int i = 0; i < count; ++i) {
        auto emulator = std::make_unique<PtyCardEmulator>();
        QString error;
        const quint16 port = address.port == 0 ? 0 : quint16(address.port + i);
        if (listen.isEmpty() ? !emulator->open(&error) : !emulator->listen(address.host, port, &error)) {
            if (listen.isEmpty())
                ctx.err << "ledsmith-cli: cannot open a pseudo-terminal: " << error << "\n";
            else
                ctx.err << "ledsmith-cli: cannot listen on " << address.host << ":" << port << ": " << error << "\n";
            return 1;
        }
        // Every card starts from the configured template. With several cards, card 2 is named with
        // a 2, stores in DIR/card2 and prefixes its trace with "card 2:".
        CardEmulator copy = card;
        if (count > 1)
            copy.identity.name = numberedName(card.identity.name, i + 1);
        if (count > 1 && !store.isEmpty())
            copy.store_dir = store + QStringLiteral("/card%1").arg(i + 1);
        if (count > 1 && !quiet)
            copy.trace = [i](const QString& line) {
                std::fprintf(stderr, "card %d: %s\n", i + 1, line.toUtf8().constData());
            };
        // Replaces the emulator's card with the prepared copy through withCard.
        emulator->withCard([&](CardEmulator& c) { c = copy; });
        emulator->setPacing(pacing);
        cards.push_back(std::move(emulator));
    }
    PtyCardEmulator& pty = *cards.front();
    if (!linkPath.isEmpty()) {
        // An existing file at the link path is removed first, so a stale link is replaced; failing
        // to link only warns, and the card still runs.
        QFile::remove(linkPath);
        if (!QFile::link(pty.devicePath(), linkPath))
            ctx.err << "ledsmith-cli: cannot link " << linkPath << "\n";
    }
    // The device paths, or listening addresses, go to standard output one per line and are flushed
    // before serving starts, so a script can read them while the cards run.
    for (const auto& c : cards)
        ctx.out << c->devicePath() << "\n";
    ctx.out.flush();
    // The handlers only set g_stop; every way of serving below ends by checking it.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (count > 1) {
        // Each card serves on its own thread, and the main thread only polls the flag every 100 ms
        // before stopping them all.
        for (const auto& c : cards)
            c->start();
        while (!g_stop)
            QThread::msleep(100);
        for (const auto& c : cards)
            c->stop();
    } else if (showSign) {
        // The card serves on its own thread while the main thread runs the window's event loop.
        pty.start();
        // The sign reads the card only through this snapshot, copying programs, brightness, size,
        // clock offset and revision inside withCard.
        VirtualSign sign([&pty] {
            return pty.withCard([](CardEmulator& c) {
                CardSnapshot s;
                s.programs = c.programs;
                s.brightness = c.brightness;
                s.width = c.identity.width;
                s.height = c.identity.height;
                s.clock_offset_s = c.run.clock_offset_s;
                s.revision = c.revision;
                return s;
            });
        });
        sign.refresh();
        // 1280x720 is used when there is no primary screen; otherwise 90% of the screen's
        // available area bounds the scale.
        QSize available(1280, 720);
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            available = screen->availableGeometry().size() * 0.9;
        PlayerWindow window(sign, mode, PlayerWindow::fittingScale(sign.signSize(), mode, available));
        window.setWindowTitle(QCoreApplication::translate("CmdCardSimulate", "虚拟显示屏 - %1").arg(pty.devicePath()));
        window.show();
        QTimer stopPoll;
        // The signal handler cannot stop the event loop, so this timer checks the flag every 100
        // ms and quits the application.
        QObject::connect(&stopPoll, &QTimer::timeout, [] {
            if (g_stop)
                QCoreApplication::quit();
        });
        stopPoll.start(100);
        QApplication::exec();
        pty.stop();
    } else {
        // A single card without a window serves in this thread until g_stop is set.
        pty.serve(g_stop);
    }
    // The link made above is removed on the way out.
    if (!linkPath.isEmpty())
        QFile::remove(linkPath);
    return 0;
}

Registration reg(
    {QStringLiteral("simulate-card"),
     QStringLiteral("simulate-card [--name N --model ID --width W --height H --store DIR "
                    "--baud 57600 --answer-delay MS --lose-acks N --only-one --split N --noise N "
                    "--bad-check N --color C --oe N --da N --max-programs N --fps N --load N --ack 2|3 --lose-every N "
                    "--hw X.Y --sw X.Y --serial S --scan F --link PATH --listen tcp://ADDRESS:PORT --count N "
                    "--quiet --show [--mode 0..3]]"),
     QStringLiteral("a controller card on a pseudo-terminal, or --count N cards on TCP ports PORT, PORT+1, ... "
                    "(--listen); prints each card's port; --show plays what it receives"),
     runSimulate});

} // namespace
} // namespace ledsmith::cli
