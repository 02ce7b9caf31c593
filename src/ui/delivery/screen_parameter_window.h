// "屏参设置": the screen's controller, line, size, colours and scan type, with the limits the model
// puts on the size ("基本参数"), and the search, details and status of cards ("参数回读"). The window
// edits a copy of the screen's parameters; closing stores them as one undo step, which brings the
// canvas, colour lists, window buttons and previews in line.
#pragma once

#include "app/app_paths.h"
#include "model/records.h"
#include "serial/device_list.h"
#include "serial/led_setting.h"

#include <QDialog>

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

    QTabWidget* pages() const { return pgc; }
    QComboBox* modelBox() const { return cbb_control; }
    PortBox* portBox() const { return cbb_no; }
    QComboBox* colorBox() const { return cbb_color; }
    QComboBox* oeBox() const { return cbb_oe; }
    QComboBox* daBox() const { return cbb_da; }
    QComboBox* scanBox() const { return cbb_scan; }
    QSpinBox* widthBox() const { return ud_width; }
    QSpinBox* heightBox() const { return ud_height; }
    QLabel* maxWidthLabel() const { return lbl_max_width; }
    QLabel* maxHeightLabel() const { return lbl_max_height; }
    QTextEdit* infoText() const { return redt_info; }
    QListWidget* deviceList() const { return lv_device; }
    CardLog* readLog() const { return redt_log; }
    QLineEdit* readName() const { return edt_read_name; }

public:
    // Every way of closing stores the settings; refused while a card is talking.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void modelChanged();
    void colorChanged(int index);
    void sizeChanged(bool height);
    void showLimits();
    void store();
    void setBusy(bool busy);
    bool start(const std::function<LinkResult(SerialLink&, Reporter&)>& job, std::function<void(LinkResult)> done = {});

    CardChannel& m_channel;
    Reporter& m_boxes;
    EditorSession& m_session;
    AppPaths m_paths;
    screen_struct m_scratch;
    SizeLimits m_limits;
    std::vector<ScanFile> m_scanFiles;
    std::vector<DeviceItem> m_devices;
    bool m_filling = false;
    bool m_usb = false;

    QTabWidget* pgc;
    QComboBox* cbb_control;
    QComboBox* cbb_mode;
    PortBox* cbb_no;
    QComboBox* cbb_btl;
    QSpinBox* ud_width;
    QSpinBox* ud_height;
    QLabel* lbl_max_width;
    QLabel* lbl_max_height;
    QLineEdit* edt_name;
    QComboBox* cbb_color;
    QComboBox* cbb_oe;
    QComboBox* cbb_da;
    QTextEdit* redt_info;
    QComboBox* cbb_scan;
    QComboBox* cbb_scan_file;
    QPushButton* sbtn_send;
    QPushButton* sbtn_setting;
    QPushButton* sbtn_set_time;
    QPushButton* sbtn_close;

    QListWidget* lv_device;
    QPushButton* sbtn_search;
    QPushButton* sbtn_status;
    CardLog* redt_log;
    QComboBox* cbb_read_type;
    QComboBox* cbb_read_no;
    QComboBox* cbb_read_com;
    QComboBox* cbb_read_bord;
    QLineEdit* edt_read_width;
    QLineEdit* edt_read_height;
    QLineEdit* edt_read_name;
    QComboBox* cbb_read_color;
    QComboBox* cbb_read_oe;
    QComboBox* cbb_read_da;
    QLineEdit* edt_read_scan;
    QPushButton* sbtn_close2;
};

} // namespace ledsmith
