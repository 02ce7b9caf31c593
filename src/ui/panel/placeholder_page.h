// A page of the attribute panel whose editing has not arrived yet: it names the window and says so.
#pragma once

#include "ui/panel/panel_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ledsmith {

class PlaceholderPage : public PanelPage {
    Q_OBJECT
public:
    PlaceholderPage(EditorSession& session, const QString& name, const QString& caption, QWidget* parent = nullptr)
        : PanelPage(session, parent), m_label(new QLabel(this)) {
        setObjectName(name);
        m_caption = caption;
        m_label->setAccessibleName(caption);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_label);
        layout->addStretch();
    }

protected:
    void fill(EditorCommands::Node node) override {
        const panel_struct* w = ModelAddress::of(node).windowIn(m_session.root());
        m_label->setText(QStringLiteral("%1: %2").arg(m_caption, w ? w->panel_name.text() : QString()));
    }

private:
    QLabel* m_label;
    QString m_caption;
};

} // namespace ledsmith
