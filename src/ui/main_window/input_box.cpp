/*
 * Builds the input dialog at fixed geometry: a 225×150 window with the prompt, one field and the
 * 确认/取消 buttons placed at absolute coordinates, centred on the primary screen's available area.
 * The mode bits decide how the field behaves, and text() reads it back after the buttons accept or
 * reject.
 */
#include "ui/main_window/input_box.h"

#include "model/reporter.h"
#include "ui/object_names.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace ledsmith {

InputBox::InputBox(const QString& title, const QString& prompt, int mode, const QString& value, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(names::input::window);
    setWindowTitle(title);
    setFixedSize(225, 150);
    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName(names::input::prompt);
    m_prompt->setGeometry(10, 10, 205, 22);
    m_field = new QLineEdit(this);
    m_field->setObjectName(names::input::field);
    m_field->setGeometry(10, 35, 200, 30);
    // The address bit takes precedence: an address field gets only the mask, with no 16-character
    // limit and no password echo, even if the password bit is also set.
    if (mode & InputAddress) {
        m_field->setInputMask(QStringLiteral("999.999.999.999"));
    } else {
        m_field->setMaxLength(kMaxLength);
        if (mode & InputPassword) {
            m_field->setEchoMode(QLineEdit::Password);
            // The operator sees one "*" per character, whatever the style's own mark is.
            m_field->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        }
    }
    // The initial value is set after the mask and echo mode, so it is shown under the rules just
    // chosen.
    m_field->setText(value);
    m_ok = new QPushButton(tr("确认"), this);
    m_ok->setObjectName(names::input::okButton);
    m_ok->setGeometry(20, 80, 80, 40);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(tr("取消"), this);
    m_cancel->setObjectName(names::input::cancelButton);
    m_cancel->setGeometry(120, 80, 80, 40);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // With no primary screen the dialog keeps the position the window system gives it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The field takes focus so the operator can type at once; Enter then triggers the default 确认
    // button.
    m_field->setFocus();
}

QString InputBox::text() const {
    return m_field->text();
}

} // namespace ledsmith
