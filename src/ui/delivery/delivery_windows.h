// The main window's delivery commands: 发送, USB, 设置屏参, 亮度调整 and 校正时间, with the windows
// they open and the one card channel all of them share.
#pragma once

#include "app/app_paths.h"

#include <QObject>

#include <optional>
#include <utility>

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
    // Each window is made on first use.
    ProgramSendWindow* sendWindow() const;
    ScreenParameterWindow* parameterWindow() const;
    BrightnessWindow* brightnessWindow() const;
    UsbExportWindow* usbWindow() const;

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
    QWidget* m_parent;
    mutable ProgramSendWindow* m_send = nullptr;
    mutable ScreenParameterWindow* m_parameters = nullptr;
    mutable BrightnessWindow* m_brightness = nullptr;
    mutable UsbExportWindow* m_usb = nullptr;
    // What startUp gave the windows not yet made: 自动清除/自动关闭, and the USB export's ticks.
    std::optional<std::pair<bool, bool>> m_sendOptions;
    bool m_tickUsb = false;
    Destination m_destination = Destination::None;
    // The card time set from the menu runs: its lines go to the main log.
    bool m_settingTime = false;
};

} // namespace ledsmith
