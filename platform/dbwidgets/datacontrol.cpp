#include "datacontrol.h"

#include "platform/db/database.h"
#include "platform/db/dbengine.h"
#include "platform/db/dberror.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace db {

QString DataControl::Binding::text() const
{
    return line ? line->text() : plain ? plain->toPlainText() : QString();
}

void DataControl::Binding::setText(const QString &text)
{
    // A box that holds fewer characters than the stored value shows it cut short; that alone
    // is no edit, so the stored value is not overwritten by the shortened one.
    shown = line && text.size() > line->maxLength() ? text.left(line->maxLength()) : text;
    if (line) {
        line->setText(text);
    } else if (plain) {
        // Line ends come back as "\n"; stored "\r\n" is not rewritten merely for being shown.
        plain->setPlainText(text);
        shown = plain->toPlainText();
    }
}

void DataControl::Binding::setReadOnly(bool readOnly)
{
    if (line)
        line->setReadOnly(readOnly);
    else if (plain)
        plain->setReadOnly(readOnly);
}

DataControl::DataControl(QObject *parent) : QObject(parent) {}

DataControl::~DataControl()
{
    if (recordset_)
        recordset_->removeListener(this);
}

void DataControl::setDatabaseName(const QString &path)
{
    databaseName_ = path;
}

void DataControl::setRecordSource(Select source)
{
    recordSource_ = std::move(source);
}

std::shared_ptr<Database> DataControl::openDatabase()
{
    const QString wanted = QFileInfo(databaseName_).absoluteFilePath();
    if (!database_ || !database_->isOpen() || database_->name() != wanted)
        database_ = DbEngine::instance().openDatabase(databaseName_);
    return database_;
}

void DataControl::refresh()
{
    if (recordset_)
        writeBack(false);
    auto fresh = openDatabase()->openRecordset(recordSource_);
    if (recordset_)
        recordset_->removeListener(this);
    recordset_ = std::move(fresh);
    recordset_->addListener(this);
    emit recordsetReplaced();
    recordsetMoved();
}

void DataControl::closeDatabase()
{
    if (recordset_)
        recordset_->removeListener(this);
    recordset_.reset();
    if (database_)
        database_->close();
    database_.reset();
    emit recordsetReplaced();
}

void DataControl::bind(QLineEdit *box, const QString &column)
{
    bindings_.push_back({box, nullptr, column, {}});
}

void DataControl::bind(QPlainTextEdit *box, const QString &column)
{
    bindings_.push_back({nullptr, box, column, {}});
}

void DataControl::setEditable(QWidget *box, bool editable)
{
    for (Binding &b : bindings_) {
        if (b.isAlive() && (b.line == box || b.plain == box)) {
            b.editable = editable;
            b.setReadOnly(!editable || !hasRow() || !isUpdatable());
        }
    }
}

bool DataControl::hasPendingEdits() const
{
    if (recordset_ && recordset_->editMode() == Recordset::EditMode::AddNew)
        return true;
    return std::any_of(bindings_.begin(), bindings_.end(),
                       [](const Binding &b) { return b.isAlive() && b.text() != b.shown; });
}

void DataControl::updateRecord()
{
    writeBack(true);
}

bool DataControl::isUpdatable() const
{
    return recordset_ && recordset_->isUpdatable();
}

void DataControl::moveToRow(qint64 position)
{
    if (!recordset_ || changingRows_ || recordset_->absolutePosition() == position)
        return;
    try {
        recordset_->setAbsolutePosition(position);
    } catch (const DbError &error) {
        emit moveFailed(error.number(), error.description());
        emit currentRowChanged(); // views go back to the row that stayed current
    }
}

// evenIfUnchanged: an explicit update stores the row even when nothing was typed (so it
// becomes the last modified row); a move away from an untouched new row simply drops it.
void DataControl::writeBack(bool evenIfUnchanged)
{
    if (!recordset_ || writing_)
        return;
    const bool adding = recordset_->editMode() == Recordset::EditMode::AddNew;
    const bool changed = std::any_of(bindings_.begin(), bindings_.end(), [](const Binding &b) {
        return b.isAlive() && b.text() != b.shown;
    });
    if (!recordset_->isUpdatable()) {
        // What was typed must not vanish without a word.
        if (changed)
            throw WriteBackError(DbError(
                ReadOnly, QStringLiteral("Cannot update. Database or object is read-only.")));
        return;
    }
    if (!changed && !evenIfUnchanged) {
        if (adding)
            recordset_->cancelUpdate();
        return;
    }
    if (!adding && !recordset_->hasCurrentRow())
        return;
    writing_ = true;
    try {
        if (!adding)
            recordset_->edit();
        for (const Binding &b : bindings_) {
            if (!b.isAlive() || (!adding && b.text() == b.shown) ||
                recordset_->fieldIndex(b.column) < 0)
                continue;
            const QString text = b.text();
            recordset_->setValue(b.column, text.isEmpty() ? QVariant() : QVariant(text));
        }
        recordset_->update();
    } catch (const DbError &error) {
        // The boxes keep what was typed so it can be corrected and stored again.
        writing_ = false;
        if (!adding)
            recordset_->cancelUpdate();
        throw WriteBackError(error);
    }
    writing_ = false;
    recordsetMoved();
}

bool DataControl::hasRow() const
{
    return recordset_ &&
           (recordset_->hasCurrentRow() || recordset_->editMode() == Recordset::EditMode::AddNew);
}

void DataControl::showCurrentRow()
{
    const QScopedValueRollback<bool> showing(showingRow_, true);
    const bool shown = hasRow();
    const bool canStore = shown && isUpdatable();
    for (Binding &b : bindings_) {
        if (!b.isAlive())
            continue;
        // Nobody types into a box whose text could never be stored.
        b.setReadOnly(!canStore || !b.editable);
        // A source without the box's column (a count, a distinct list) shows it empty.
        const bool inSource = recordset_ && recordset_->fieldIndex(b.column) >= 0;
        const QVariant value = shown && inSource ? recordset_->value(b.column) : QVariant();
        b.setText(value.isValid() ? value.toString() : QString());
    }
}

void DataControl::recordsetLeavingRow()
{
    writeBack(false);
}

void DataControl::recordsetMoved()
{
    if (writing_)
        return;
    showCurrentRow();
    emit currentRowChanged();
}

void DataControl::recordsetRowAboutToBeInserted(qint64 position)
{
    changingRows_ = true;
    emit rowAboutToBeInserted(position);
}

void DataControl::recordsetRowInserted(qint64 position)
{
    changingRows_ = false;
    emit rowInserted(position);
}

void DataControl::recordsetRowAboutToBeRemoved(qint64 position)
{
    changingRows_ = true;
    emit rowAboutToBeRemoved(position);
}

void DataControl::recordsetRowRemoved(qint64 position)
{
    changingRows_ = false;
    emit rowRemoved(position);
}

void DataControl::recordsetRowChanged(qint64 position)
{
    emit rowChanged(position);
}

void DataControl::recordsetWriting(std::optional<Bookmark> key)
{
    emit rowAboutToBeWritten(key);
}

void DataControl::recordsetWritten(Bookmark key)
{
    emit rowWritten(key);
}

} // namespace db
