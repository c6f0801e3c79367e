#pragma once

#include "platform/db/dberror.h"

#include <QObject>
#include <exception>
#include <utility>

class QWidget;

namespace shared {

// Reports a store error in the program's usual form ("Error:" number description); a
// failed write-back also says that what was typed is still there.
void reportStoreError(QWidget *parent, const db::DbError &error);
void reportWriteBackFailure(QWidget *parent, int number, const QString &description);
void reportUnexpectedError(QWidget *parent, const char *what);

// The one boundary between event handlers and errors: whatever the work throws is reported
// and goes no further, so the window stays usable. False when the work failed.
template <typename Work> bool guarded(QWidget *parent, Work &&work)
{
    try {
        std::forward<Work>(work)();
        return true;
    } catch (const db::DbError &error) {
        reportStoreError(parent, error);
    } catch (const std::exception &error) {
        reportUnexpectedError(parent, error.what());
    }
    return false;
}

// Connects a signal to a handler of the receiver that runs through the boundary.
template <typename Sender, typename Signal, typename Receiver>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                                       void (Receiver::*handler)())
{
    return QObject::connect(sender, signal, receiver, [receiver, handler] {
        guarded(receiver, [&] { (receiver->*handler)(); });
    });
}

// The same for a handler that takes the signal's one argument.
template <typename Sender, typename Signal, typename Receiver, typename Argument>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver,
                                       void (Receiver::*handler)(Argument))
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](Argument argument) {
        guarded(receiver, [&] { (receiver->*handler)(argument); });
    });
}

template <typename Sender, typename Signal, typename Work>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, QWidget *receiver, Work work)
{
    return QObject::connect(sender, signal, receiver,
                            [receiver, work] { guarded(receiver, work); });
}

} // namespace shared
