// "亮度调整": fixed brightness, four timed slots, or the card's light sensor within a range. The
// window edits a copy of the screen's 17 brightness bytes; closing stores them as one undo step.
#pragma once

#include "serial/bright.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;

namespace ledsmith {

class CardChannel;
class EditorSession;
class Reporter;

class BrightnessWindow : public QDialog {
    Q_OBJECT
public:
    BrightnessWindow(CardChannel& channel, Reporter& boxes, EditorSession& session, QWidget* parent = nullptr);

    // `FormShow`: the controls from the play list.
    void load();
    // Opened from the USB window: nothing is sent from here, the settings go onto the stick.
    void setUsbMode(bool usb);
    const BrightnessSettings& settings() const { return m_b; }
    // `btn_sendClick`; false when nothing started.
    bool send();

    QRadioButton* modeButton(int mode) const { return m_modes[size_t(mode)]; }
    QSlider* fixedSlider() const { return trckbr_Manual; }
    QCheckBox* slotBox(int k) const { return chk_timing[size_t(k)]; }
    QTimeEdit* slotTime(int k) const { return dtp_timing[size_t(k)]; }
    QSlider* slotSlider(int k) const { return trckbr_timing[size_t(k)]; }
    QSlider* autoMinSlider() const { return trckbr_auto_min; }
    QSlider* autoMaxSlider() const { return trckbr_auto_max; }
    QSpinBox* periodBox() const { return ud_auto; }
    QStackedWidget* pages() const { return pgc1; }
    QPushButton* sendButton() const { return btn_send; }

public:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void chooseMode(int mode);
    void store();
    void setBusy(bool busy);

    CardChannel& m_channel;
    Reporter& m_boxes;
    EditorSession& m_session;
    BrightnessSettings m_b;
    bool m_loading = false;
    bool m_usb = false;

    std::array<QRadioButton*, 3> m_modes{};
    QStackedWidget* pgc1;
    QSlider* trckbr_Manual;
    QLabel* lbl_cur;
    std::array<QCheckBox*, 4> chk_timing{};
    std::array<QTimeEdit*, 4> dtp_timing{};
    std::array<QSlider*, 4> trckbr_timing{};
    std::array<QLabel*, 4> lbl_timing{};
    QSlider* trckbr_auto_min;
    QLabel* lbl_auto_b_min_cur;
    QSlider* trckbr_auto_max;
    QLabel* lbl_auto_b_max_cur;
    QSpinBox* ud_auto;
    QPushButton* btn_send;
    QPushButton* btn_cancel;
};

} // namespace ledsmith
