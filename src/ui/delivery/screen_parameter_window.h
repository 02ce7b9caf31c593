// "屏参设置": the screen's controller, line, size, colours and scan type, with the limits the model
// puts on the size ("基本参数"), and the search, details and status of cards ("参数回读"). The window
// edits a copy of the screen's parameters; closing stores them as one undo step, which brings the
// canvas, colour lists, window buttons and previews in line.
#pragma once

#include "app/app_paths.h"
#include "model/field_groups.h"
#include "model/records.h"
#include "serial/device_list.h"
#include "serial/led_setting.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTextEdit;

namespace ledsmith {

class CardChannel;
class CardLog;
class EditorSession;
class PortBox;
class Reporter;

class ScreenParameterWindow : public QDialog {
    Q_OBJECT
public:
    ScreenParameterWindow(CardChannel& channel, Reporter& boxes, EditorSession& session, const AppPaths& paths,
                          QWidget* parent = nullptr);

    // `FormShow`: the controls from the play list.
    void load();
    // Opened from the USB window: the settings go onto the stick, nothing is sent from here.
    void setUsbMode(bool usb);

    // `sbtn_closeClick`: "已保存,是否退出参数设置?"; Yes closes (and stores).
    void saveAndClose();
    // The operations; false when nothing started.
    bool sendParameters();
    bool sendScanFile();
    bool setCardTime();
    bool search();
    bool readStatus();
    // `lv_deviceClick`.
    void showDevice(int row);

    const SizeLimits& limits() const { return m_limits; }
    const std::vector<DeviceItem>& devices() const { return m_devices; }
    // The parameters the window holds (the editor's are stored only when it closes).
    const play_list_struct& edited() const { return *m_scratch.play_list; }

    QTabWidget* pages() const { return m_pages; }
    QComboBox* modelBox() const { return m_modelBox; }
    PortBox* portBox() const { return m_portBox; }
    QComboBox* colorBox() const { return m_colorBox; }
    QComboBox* oeBox() const { return m_oePolarityBox; }
    QComboBox* daBox() const { return m_dataPolarityBox; }
    QComboBox* scanBox() const { return m_scanBox; }
    QSpinBox* widthBox() const { return m_widthSpin; }
    QSpinBox* heightBox() const { return m_heightSpin; }
    QLabel* maxWidthLabel() const { return m_maxWidthLabel; }
    QLabel* maxHeightLabel() const { return m_maxHeightLabel; }
    QTextEdit* infoText() const { return m_infoText; }
    QListWidget* deviceList() const { return m_deviceList; }
    CardLog* readLog() const { return m_log; }
    QLineEdit* readName() const { return m_readNameEdit; }

Q_SIGNALS:
    // An exchange this window started is over, its results shown (once per exchange).
    void exchangeFinished(LinkResult result);

public:
    // Every way of closing stores the settings; refused while a card is talking.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    // Enter in a field finishes the field only: it never presses a button (which would talk to
    // the card).
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* makeBasicPage();
    QWidget* makeReadPage();
    // The controls into the scratch copy.
    void readControls();
    void modelChanged();
    void colorChanged(int index);
    void sizeChanged(bool height);
    void showLimits();
    void store();
    void setBusy(bool busy);
    // The exchanges whose end shows something in the window.
    enum class Exchange { None, Send, Search, Status };
    bool start(Exchange kind, std::function<LinkResult(SerialLink&, Reporter&)> job);
    // The channel's end of an exchange, when it is this window's.
    void exchangeEnded(LinkResult result);

    CardChannel& m_channel;
    Reporter& m_boxes;
    EditorSession& m_session;
    AppPaths m_paths;
    screen_struct m_scratch;
    // The parameters as loaded, the controller's definition applied: closing stores only a change
    // from these, so looking at the window changes nothing.
    ScreenParameters m_loaded;
    SizeLimits m_limits;
    std::vector<ScanFile> m_scanFiles;
    std::vector<DeviceItem> m_devices;
    bool m_filling = false;
    bool m_usb = false;
    Exchange m_running = Exchange::None;
    // Filled on the card's thread by the search and the status reading under way.
    std::shared_ptr<std::vector<DeviceItem>> m_found;
    std::shared_ptr<QStringList> m_statusLines;

    QTabWidget* m_pages;
    QComboBox* m_modelBox;
    QComboBox* m_connectionBox;
    PortBox* m_portBox;
    QComboBox* m_baudBox;
    QSpinBox* m_widthSpin;
    QSpinBox* m_heightSpin;
    QLabel* m_maxWidthLabel;
    QLabel* m_maxHeightLabel;
    QLineEdit* m_nameEdit;
    QComboBox* m_colorBox;
    QComboBox* m_oePolarityBox;
    QComboBox* m_dataPolarityBox;
    QTextEdit* m_infoText;
    QComboBox* m_scanBox;
    QComboBox* m_scanFileBox;
    QPushButton* m_sendParametersButton;
    QPushButton* m_sendScanButton;
    QPushButton* m_setTimeButton;
    QPushButton* m_closeButton;

    QListWidget* m_deviceList;
    QPushButton* m_searchButton;
    QPushButton* m_statusButton;
    CardLog* m_log;
    QComboBox* m_readModelBox;
    QComboBox* m_readPortBox;
    QComboBox* m_readConnectionBox;
    QComboBox* m_readBaudBox;
    QLineEdit* m_readWidthEdit;
    QLineEdit* m_readHeightEdit;
    QLineEdit* m_readNameEdit;
    QComboBox* m_readColorBox;
    QComboBox* m_readOePolarityBox;
    QComboBox* m_readDataPolarityBox;
    QLineEdit* m_readScanEdit;
    QPushButton* m_readCloseButton;
};

} // namespace ledsmith
