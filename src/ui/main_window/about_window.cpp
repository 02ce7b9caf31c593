/*
 * Builds the fixed-size about dialog: the logo on the left, the title with the build's version
 * beside it, and an OK button that accepts the dialog. The version label is kept as a member so
 * that versionText() reads back exactly what buildVersion() put there.
 */
#include "ui/main_window/about_window.h"

#include "ui/icons.h"
#include "ui/object_names.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledsmith {

// Takes its text from the LEDSMITH_VERSION macro when the build defines it; without the macro the
// version label is left blank.
QString AboutWindow::buildVersion() {
#ifdef LEDSMITH_VERSION
    return QStringLiteral(LEDSMITH_VERSION);
#else
    return {};
#endif
}

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(names::about::window);
    setWindowTitle(tr("关于"));

    auto* logo = new QLabel(this);
    logo->setObjectName(names::about::logo);
    logo->setPixmap(uiIcon(QStringLiteral("logo")).pixmap(64, 64));
    auto* title = new QLabel(tr("LED显示屏节目编辑软件"), this);
    title->setObjectName(names::about::title);
    QFont big = title->font();
    big.setPixelSize(29);
    title->setFont(big);
    // The title's own size hint is its minimum width, so the row cannot squeeze the 29-pixel title
    // when space is short.
    title->setMinimumWidth(title->sizeHint().width());
    m_version = new QLabel(buildVersion(), this);
    m_version->setObjectName(names::about::version);
    QFont small = m_version->font();
    small.setPixelSize(16);
    m_version->setFont(small);
    auto* ok = new QPushButton(tr("确定"), this);
    ok->setObjectName(names::about::okButton);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    titleRow->addWidget(title);
    // Bottom-aligned so the smaller 16-pixel version text lines up with the title's lower edge.
    titleRow->addWidget(m_version, 0, Qt::AlignBottom);
    titleRow->addStretch();
    auto* right = new QVBoxLayout;
    right->addStretch();
    right->addLayout(titleRow);
    right->addStretch();
    right->addWidget(ok, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    row->addWidget(logo, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    row->addLayout(right, 1);
    // Fixed, but as large as the title and version need in the interface's language.
    setFixedSize(sizeHint().expandedTo(QSize(484, 199)));
}

QString AboutWindow::versionText() const {
    return m_version->text();
}

} // namespace ledsmith
