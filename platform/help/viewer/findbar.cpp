#include "findbar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>

namespace ui {

FindBar::FindBar(QTextBrowser *browser, QWidget *parent)
    : QWidget(parent), m_browser(browser), m_field(new QLineEdit(this)),
      m_notFound(new QLabel(tr("Not found"), this))
{
    setObjectName(QStringLiteral("findBar"));
    auto *label = new QLabel(tr("F&ind:"), this);
    label->setBuddy(m_field);
    m_field->setObjectName(QStringLiteral("findText"));
    m_field->setClearButtonEnabled(true);
    m_notFound->setObjectName(QStringLiteral("notFound"));
    m_notFound->hide();
    auto *next = new QPushButton(tr("&Next"), this);
    auto *previous = new QPushButton(tr("&Previous"), this);
    auto *done = new QPushButton(tr("&Close"), this);
    for (QPushButton *button : {next, previous, done})
        button->setAutoDefault(false);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(label);
    row->addWidget(m_field, 1);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(m_notFound);
    row->addStretch();
    row->addWidget(done);

    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this, [this] { find({}, true); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { find({}, false); });
    connect(next, &QPushButton::clicked, this, [this] { find({}, false); });
    connect(previous, &QPushButton::clicked, this,
            [this] { find(QTextDocument::FindBackward, false); });
    connect(done, &QPushButton::clicked, this, &FindBar::close);
    hide();
}

void FindBar::open()
{
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

// Escape belongs to the bar while it has the keyboard, not to the window's own Escape;
// Shift+Enter finds backwards.
bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape || (enter && key->modifiers() & Qt::ShiftModifier)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (enter)
                    find(QTextDocument::FindBackward, false);
                else
                    close();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Goes round the document's end once when the text lies only before (or after) the cursor.
void FindBar::find(QTextDocument::FindFlags flags, bool fromSelectionStart)
{
    const QString text = m_field->text();
    QTextCursor cursor = m_browser->textCursor();
    if (fromSelectionStart) {
        cursor.setPosition(cursor.selectionStart());
        m_browser->setTextCursor(cursor);
    }
    bool found = text.isEmpty() || m_browser->find(text, flags);
    if (!found) {
        cursor.movePosition(flags & QTextDocument::FindBackward ? QTextCursor::End
                                                                : QTextCursor::Start);
        m_browser->setTextCursor(cursor);
        found = m_browser->find(text, flags);
    }
    m_notFound->setVisible(!found);
}

void FindBar::close()
{
    hide();
    m_notFound->hide();
    m_browser->setFocus();
}

} // namespace ui
