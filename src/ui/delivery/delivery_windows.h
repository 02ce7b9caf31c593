// The main window's delivery commands: 发送, USB, 设置屏参, 亮度调整 and 校正时间, with the windows
// they open and the one card channel all of them share.
#pragma once

#include "app/app_paths.h"

#include <QObject>

namespace ledsmith {

class BrightnessWindow;
class CardChannel;
class CompileJob;
class EditorSession;
class ProgramSendWindow;
class ProgressWindow;
class ScreenParameterWindow;
class UsbExportWindow;
class WidgetReporter;
struct StartupSettings;

class DeliveryWindows : public QObject {
    Q_OBJECT
public:
    DeliveryWindows(EditorSession& session, WidgetReporter& reporter, const AppPaths& paths, ProgressWindow* progress,
                    QWidget* parent);
    ~DeliveryWindows() override;

    // The start-up steps: the transfer options from config.cfg; without a previous project the USB
    // export also writes the screen parameters and the scan file.
    void startUp(const StartupSettings& settings, bool projectOpened);

    // 发送 and USB: every program generated and packed off the interface thread (the progress window
    // shows it and can stop it), then the window. They return at once.
    void send();
    void usbExport();
    bool compiling() const;
    CompileJob& compileJob() { return *m_compile; }
    // 设置屏参 (after the password), 亮度调整, 校正时间.
    void openParameters();
    void openBrightness();
    void setCardTime();

    CardChannel& channel() { return *m_channel; }
    ProgramSendWindow* sendWindow() const { return m_send; }
    ScreenParameterWindow* parameterWindow() const { return m_parameters; }
    BrightnessWindow* brightnessWindow() const { return m_brightness; }
    UsbExportWindow* usbWindow() const { return m_usb; }

private:
    // Where the compiled programs go: the window that opens when the compile is over.
    enum class Destination { None, Card, Usb };
    // Compiles the screen; `compiled` opens the destination's window unless the compile was stopped.
    void generate(Destination destination);
    void compiled();

    EditorSession& m_session;
    WidgetReporter& m_reporter;
    AppPaths m_paths;
    ProgressWindow* m_progress;
    CardChannel* m_channel;
    CompileJob* m_compile;
    ProgramSendWindow* m_send;
    ScreenParameterWindow* m_parameters;
    BrightnessWindow* m_brightness;
    UsbExportWindow* m_usb;
    Destination m_destination = Destination::None;
    // The card time set from the menu runs: its lines go to the main log.
    bool m_settingTime = false;
};

} // namespace ledsmith
