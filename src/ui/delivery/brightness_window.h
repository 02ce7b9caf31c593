// "亮度调整": fixed brightness, four timed slots, or the card's light sensor within a range. The
// window edits a copy of the screen's 17 brightness bytes; closing stores them as one undo step.
#pragma once

#include "serial/bright.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLayout;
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
    QSlider* fixedSlider() const { return m_fixedSlider; }
    QCheckBox* slotBox(int k) const { return m_slotChecks[size_t(k)]; }
    QTimeEdit* slotTime(int k) const { return m_slotTimes[size_t(k)]; }
    QSlider* slotSlider(int k) const { return m_slotSliders[size_t(k)]; }
    QSlider* autoMinSlider() const { return m_autoMinimumSlider; }
    QSlider* autoMaxSlider() const { return m_autoMaximumSlider; }
    QSpinBox* periodBox() const { return m_periodSpin; }
    QStackedWidget* pages() const { return m_modePages; }
    QPushButton* sendButton() const { return m_sendButton; }

Q_SIGNALS:
    // A send of this window's is over (once per send that started).
    void sendFinished(LinkResult result);

public:
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    // Enter in a field finishes the field only: it never presses 发送 (which talks to the card).
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLayout* makeModeButtons();
    QWidget* makeFixedPage();
    QWidget* makeTimedPage();
    QWidget* makeAutoPage();
    void chooseMode(int mode);
    void store();
    void setBusy(bool busy);

    CardChannel& m_channel;
    Reporter& m_boxes;
    EditorSession& m_session;
    BrightnessSettings m_b;
    bool m_loading = false;
    bool m_usb = false;
    // A send of this window's runs: the channel's end is this window's to report.
    bool m_sending = false;

    std::array<QRadioButton*, 3> m_modes{};
    QStackedWidget* m_modePages;
    QSlider* m_fixedSlider;
    QLabel* m_levelLabel;
    std::array<QCheckBox*, 4> m_slotChecks{};
    std::array<QTimeEdit*, 4> m_slotTimes{};
    std::array<QSlider*, 4> m_slotSliders{};
    std::array<QLabel*, 4> m_slotLabels{};
    QSlider* m_autoMinimumSlider;
    QLabel* m_autoMinimumLabel;
    QSlider* m_autoMaximumSlider;
    QLabel* m_autoMaximumLabel;
    QSpinBox* m_periodSpin;
    QPushButton* m_sendButton;
    QPushButton* m_cancelButton;
};

} // namespace ledsmith
