// The main window's input box: a title, a prompt and one entry field, in plain, password ("*" for
// every character) or address ("999.999.999.999") mode. Plain and password fields take at most
// 16 characters.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ledsmith {

class InputBox : public QDialog {
    Q_OBJECT
public:
    InputBox(const QString& title, const QString& prompt, int mode, const QString& value, QWidget* parent = nullptr);

    // The entered text; for the address field as shown, with the mask's separators.
    QString text() const;
    QLineEdit* field() const { return m_field; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    static constexpr int kMaxLength = 16;

private:
    QLabel* m_prompt;
    QLineEdit* m_field;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace ledsmith
