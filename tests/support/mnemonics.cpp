#include "mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>

namespace {

using Owners = QMap<QKeySequence, QStringList>;

void addKey(Owners &owners, const QString &caption, const QString &owner)
{
    if (const QKeySequence key = QKeySequence::mnemonic(caption); !key.isEmpty())
        owners[key] << owner;
}

// The captions of one control that carry a key, each with the name it is reported by.
QList<std::pair<QString, QString>> captions(const QWidget *control)
{
    const QString name = control->objectName();
    QList<std::pair<QString, QString>> found;
    if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
        found.append({button->text(), name});
    } else if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->buddy())
            found.append({label->text(), name});
    } else if (const auto *tabs = qobject_cast<const QTabBar *>(control)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i))
                found.append({tabs->tabText(i), name + QLatin1Char(' ') + tabs->tabText(i)});
        }
    } else if (const auto *bar = qobject_cast<const QMenuBar *>(control)) {
        for (const QAction *action : bar->actions()) {
            if (action->isVisible())
                found.append({action->text(), name + QLatin1Char(' ') + action->text()});
        }
    }
    return found;
}

bool lacksKey(const QWidget *control)
{
    const auto *button = qobject_cast<const QPushButton *>(control);
    return button && !button->text().isEmpty() && QKeySequence::mnemonic(button->text()).isEmpty();
}

void collect(const QWidget *window, const QStringList &keyless, QStringList &faults)
{
    const QString prefix = window->objectName() + QLatin1String(": ");
    Owners owners;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->window() != window || !control->isVisible())
            continue;
        if (control->isEnabled()) { // Qt passes a disabled control's key over
            for (const auto &[caption, owner] : captions(control))
                addKey(owners, caption, owner);
        }
        if (lacksKey(control) &&
            !keyless.contains(window->objectName() + QLatin1Char('/') + control->objectName()))
            faults << prefix + control->objectName() + QLatin1String(" \"") +
                          qobject_cast<const QPushButton *>(control)->text() +
                          QLatin1String("\" has no Alt key");
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.value().size() > 1)
            faults << prefix + it.key().toString() + QLatin1String(" is shared by ") +
                          it.value().join(QLatin1String(", "));
    }
}

} // namespace

QStringList mnemonicFaults(const QStringList &keyless)
{
    QStringList faults;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            collect(window, keyless, faults);
    }
    return faults;
}
