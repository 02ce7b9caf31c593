#include "ui/main_window/input_box.h"

#include "model/reporter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace ledsmith {

InputBox::InputBox(const QString& title, const QString& prompt, int mode, const QString& value, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(title);
    setFixedSize(225, 150);
    lbl_prompt = new QLabel(prompt, this);
    lbl_prompt->setObjectName(QStringLiteral("lbl_prompt"));
    lbl_prompt->setGeometry(10, 10, 205, 22);
    edt_input = new QLineEdit(this);
    edt_input->setObjectName(QStringLiteral("edt_input"));
    edt_input->setGeometry(10, 35, 200, 30);
    if (mode & InputAddress) {
        edt_input->setInputMask(QStringLiteral("999.999.999.999"));
    } else {
        edt_input->setMaxLength(kMaxLength);
        if (mode & InputPassword) {
            edt_input->setEchoMode(QLineEdit::Password);
            // The operator sees one "*" per character, whatever the style's own mark is.
            edt_input->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
        }
    }
    edt_input->setText(value);
    btn_ok = new QPushButton(QStringLiteral("确认"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setGeometry(20, 80, 80, 40);
    btn_ok->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("取消"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_cancel->setGeometry(120, 80, 80, 40);
    connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    edt_input->setFocus();
}

QString InputBox::text() const {
    return edt_input->text();
}

} // namespace ledsmith
