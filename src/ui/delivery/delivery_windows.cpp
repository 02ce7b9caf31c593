/*
 * Owns the card channel and the compile job that the delivery windows share, creates each window
 * on first use, and forwards the compile's and channel's messages to the main reporter. send and
 * usbExport both go through generate. generate syncs and holds the field values, starts the
 * compile and records the destination. compiled then releases the values, gives the programs to
 * both the send and USB windows, and runs the window for the destination. Setting the card time is
 * a channel job whose log lines reach the main log only while `m_settingTime` is set.
 */
#include "ui/delivery/delivery_windows.h"

#include "app/settings.h"
#include "controller_files/compile_job.h"
#include "controller_files/missing_content.h"
#include "controller_files/screen_generation.h"
#include "editor/editor_session.h"
#include "model/clock_source.h"
#include "model/records.h"
#include "render/text_fields.h"
#include "serial/card_channel.h"
#include "serial/device_list.h"
#include "ui/delivery/brightness_window.h"
#include "ui/delivery/program_send_window.h"
#include "ui/delivery/screen_parameter_window.h"
#include "ui/delivery/usb_export_window.h"
#include "ui/main_window/progress_window.h"
#include "ui/main_window/widget_reporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>

#include <utility>

namespace ledsmith {

DeliveryWindows::DeliveryWindows(EditorSession& session, WidgetReporter& reporter, const AppPaths& paths,
                                 ProgressWindow* progress, QWidget* parent)
    : QObject(parent), m_session(session), m_reporter(reporter), m_paths(paths), m_progress(progress),
      m_parent(parent) {
    m_channel = new CardChannel(this);
    m_compile = new CompileJob(this);
    connect(m_compile, &CompileJob::log, this,
            [this](quint32 color, const QString& text) { m_reporter.log(LogColor(color), text); });
    connect(m_compile, &CompileJob::message, this,
            [this](const QString& text, const QString& title) { m_reporter.message(text, title); });
    connect(m_channel, &CardChannel::message, this, [this](const QString& text) { m_reporter.message(text); });
    // Log lines from other exchanges on the channel are not forwarded to the main log.
    connect(m_channel, &CardChannel::logLine, this, [this](quint32 color, const QString& text) {
        if (m_settingTime)
            m_reporter.log(LogColor(color), text);
    });
    // Any finished job clears the flag, so the card time's lines stop reaching the main log once
    // its exchange is over.
    connect(m_channel, &CardChannel::finished, this, [this] { m_settingTime = false; });
    connect(m_compile, &CompileJob::finished, this, &DeliveryWindows::compiled);
    // The windows are made on first use: the editor's start does not wait for them.
}

ProgramSendWindow* DeliveryWindows::sendWindow() const {
    if (!m_send) {
        m_send = new ProgramSendWindow(*m_channel, m_reporter, m_paths.config(), m_parent);
        // Options that startUp recorded before this window existed are applied as it is created.
        if (m_sendOptions)
            m_send->setOptions(m_sendOptions->first, m_sendOptions->second);
    }
    return m_send;
}

ScreenParameterWindow* DeliveryWindows::parameterWindow() const {
    if (!m_parameters)
        m_parameters = new ScreenParameterWindow(*m_channel, m_reporter, m_session, m_paths, m_parent);
    return m_parameters;
}

BrightnessWindow* DeliveryWindows::brightnessWindow() const {
    if (!m_brightness)
        m_brightness = new BrightnessWindow(*m_channel, m_reporter, m_session, m_parent);
    return m_brightness;
}

UsbExportWindow* DeliveryWindows::usbWindow() const {
    if (!m_usb) {
        m_usb = new UsbExportWindow(m_reporter, m_reporter, m_session, m_paths.config(), m_paths.zxDir(), m_parent);
        // The USB window's 设置屏参 and 调整亮度: those windows in their USB mode.
        connect(m_usb, &UsbExportWindow::parametersRequested, this, [this] {
            ScreenParameterWindow* parameters = parameterWindow();
            parameters->setUsbMode(true);
            m_reporter.run(*parameters);
            parameters->setUsbMode(false);
        });
        connect(m_usb, &UsbExportWindow::brightnessRequested, this, [this] {
            BrightnessWindow* brightness = brightnessWindow();
            brightness->setUsbMode(true);
            m_reporter.run(*brightness);
            brightness->setUsbMode(false);
        });
        // Applies a startup tick that was requested before this window existed.
        if (m_tickUsb)
            m_usb->tickStartup();
    }
    return m_usb;
}

DeliveryWindows::~DeliveryWindows() = default;

void DeliveryWindows::startUp(const StartupSettings& settings, bool projectOpened) {
    // Recorded for a send window made later, and applied at once to one that already exists.
    m_sendOptions = std::make_pair(settings.autoClear, settings.autoClose);
    if (m_send)
        m_send->setOptions(settings.autoClear, settings.autoClose);
    // Every exchange follows the stored fast mode; the send window's check box changes both.
    m_channel->setFast(Settings(m_paths.config()).readFastSerial());
    m_tickUsb = !projectOpened;
    if (m_usb && m_tickUsb)
        m_usb->tickStartup();
}

bool DeliveryWindows::compiling() const {
    return m_compile->running();
}

void DeliveryWindows::generate(Destination destination) {
    play_list_struct* pl = m_session.playList();
    // Does nothing while a compile runs, so a second request never starts another compile over the
    // first.
    if (!pl || m_compile->running())
        return;
    m_session.syncFieldValues();
    // When fields are missing, the refusal is shown and the field values are never held.
    if (const QString refusal = missingFieldsRefusal(*pl); !refusal.isEmpty()) {
        m_reporter.message(refusal); // nothing is compiled, nothing sent
        return;
    }
    QDir().mkpath(m_paths.tmpDir());
    // The compile reads the values on its own thread: they are not swapped under it.
    m_session.holdFieldValues(true);
    // A refused start releases the hold at once. Otherwise compiled releases it when the compile
    // is over.
    if (!m_compile->start(*pl, m_paths.tmpDir())) {
        m_session.holdFieldValues(false);
        return;
    }
    // Set only for a compile that actually started. A finish with no destination set is ignored by
    // compiled.
    m_destination = destination;
    // The progress window follows the compile only when there are programs to count.
    if (m_progress && pl->program_count > 0) {
        m_progress->itemCaption()->setText(tr("窗口"));
        m_progress->follow(*m_compile);
    }
}

void DeliveryWindows::compiled() {
    // std::exchange resets the destination, so a repeated finished signal finds None and does
    // nothing.
    const Destination destination = std::exchange(m_destination, Destination::None);
    if (destination == Destination::None)
        return;
    m_session.holdFieldValues(false);
    const ScreenGenerationResult& result = m_compile->result();
    // A stopped compile has already had its hold released and opens no window.
    if (result.stopped)
        return;
    play_list_struct* now = m_session.playList();
    // Both windows receive the programs whatever the destination, so the other window also holds
    // the latest compile.
    sendWindow()->setPrograms(result.programs);
    sendWindow()->setMissingContent(now ? missingContent(*now) : std::vector<MissingContent>{});
    usbWindow()->setPrograms(result.programs);
    if (destination == Destination::Usb) {
        m_reporter.run(*usbWindow());
        return;
    }
    // Every card operation opens the port the screen settings name as they stand at that moment.
    sendWindow()->setPort(now ? now->screen_com : QString());
    m_reporter.run(*sendWindow());
}

void DeliveryWindows::send() {
    // The busy check happens before compiling, so the user is told before waiting for a compile
    // whose programs could not be sent.
    if (m_channel->busy()) {
        m_reporter.message(msg::busy());
        return;
    }
    generate(Destination::Card);
}

void DeliveryWindows::usbExport() {
    generate(Destination::Usb);
}

void DeliveryWindows::openParameters() {
    m_reporter.run(*parameterWindow());
}

void DeliveryWindows::openBrightness() {
    m_reporter.run(*brightnessWindow());
}

void DeliveryWindows::setCardTime() {
    const play_list_struct* pl = m_session.playList();
    if (!pl)
        return;
    const QString port = pl->screen_com;
    // The port is copied into the job, and the flag is set only when the channel accepts the job,
    // so a refused start leaves the main log as it is.
    if (m_channel->start(
            [port](SerialLink& link, Reporter& rep) { return ledsmith::setCardTime(link, rep, port, SystemClock()); }))
        m_settingTime = true;
}

} // namespace ledsmith
