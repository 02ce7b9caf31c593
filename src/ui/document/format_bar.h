// The character formatting controls shared by the subtitle page and the document editor: font
// list, size edit with its up-down, the owner-drawn colour list of the screen's colours, and bold,
// italic and underline. They act on a rich-text edit's selection and follow it (`sync`), turning
// text the screen cannot show into the list's first colour as soon as the caret reaches it.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTextCharFormat;
class QTextEdit;
class QToolButton;
class QWheelEvent;

namespace ledsmith {

class FormatBar : public QObject {
    Q_OBJECT
public:
    // `prefix` names the style buttons: "btn_single_" on the subtitle page, "btn_" in the editor.
    FormatBar(QTextEdit& edit, const QString& prefix, QWidget* parent);

    QLabel* fontLabel = nullptr;
    QComboBox* fontNameBox = nullptr;
    QLabel* sizeLabel = nullptr;
    QLineEdit* fontSizeEdit = nullptr;
    QToolButton* largerButton = nullptr;
    QToolButton* smallerButton = nullptr;
    QLabel* colourLabel = nullptr;
    QComboBox* colourBox = nullptr;
    QToolButton* boldButton = nullptr;
    QToolButton* italicButton = nullptr;
    QToolButton* underlineButton = nullptr;

    // Fills the colour list with the colours of a screen colour mode.
    void setColourMode(int colorMode);
    int colourMode() const { return m_mode; }

    // Shows the selection's format; recolours it when the screen cannot show its colour.
    void sync();

    // The operator's commands (the controls call them; tests may too).
    void setFontName(const QString& family);
    void sizeTyped(const QString& text);
    void stepSize(int delta);
    void setColourItem(int item);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    // Ctrl + wheel over the text: the size (no limit) or, with Alt, the next of red, green, yellow.
    // True when the wheel was used for formatting.
    bool wheel(QWheelEvent* e, bool colourStep = true);

    static QStringList fontFamilies();

Q_SIGNALS:
    // The operator changed a format (the owner may save or re-render).
    void formatted();

private:
    void merge(const QTextCharFormat& f);
    QTextEdit& m_edit;
    int m_mode = 2;
};

} // namespace ledsmith
