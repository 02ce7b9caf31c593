// The about window "关于": logo, title and the editor's version from the build.
#pragma once

#include <QDialog>

class QLabel;

namespace ledsmith {

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    QString versionText() const;

    // The version this build carries, empty when it carries none.
    static QString buildVersion();

private:
    QLabel* m_version;
};

} // namespace ledsmith
