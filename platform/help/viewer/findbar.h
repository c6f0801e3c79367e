#pragma once

#include <QTextDocument>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;

namespace ui {

// A bar under a document that finds text in it: typing finds from where the last find
// stood, Enter and Next go on, Shift+Enter and Previous go back, both round the document's
// ends; Escape closes the bar.
class FindBar : public QWidget
{
    Q_OBJECT

public:
    explicit FindBar(QTextBrowser *browser, QWidget *parent = nullptr);

    // Shows the bar with its text chosen, ready for typing.
    void open();
    QLineEdit *field() const { return m_field; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void find(QTextDocument::FindFlags flags, bool fromSelectionStart);
    void close();

    QTextBrowser *m_browser;
    QLineEdit *m_field;
    QLabel *m_notFound;
};

} // namespace ui
