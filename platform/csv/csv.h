#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <vector>

class QIODevice;

// Comma-separated values as RFC 4180 writes them, in UTF-8. Null and empty are told apart:
// an empty unquoted field is null, "" is an empty text. Line breaks, commas and quotes stand
// inside quoted fields, a quote doubled.
namespace csv {

inline constexpr QByteArrayView ByteOrderMark{"\xEF\xBB\xBF"};
inline constexpr QByteArrayView RecordEnd{"\r\n"};

// A spreadsheet program runs a cell that begins with = + - @, a tab or a carriage return as a
// formula. Protected puts an apostrophe before such a field, and before one that begins with
// an apostrophe already, so that taking the first apostrophe off gives back every field.
enum class Formulas { Verbatim, Protected };

// Appends one field to a record being written, quoted when it must be; the caller writes the
// commas and the record end.
void appendField(QByteArray &record, QByteArrayView utf8, bool isNull = false,
                 Formulas formulas = Formulas::Verbatim);

// A field of a file written with Formulas::Protected as it was before: without the apostrophe
// put before it.
void unprotect(QString &field);

// A field as read; nullopt for an empty unquoted one.
using Field = std::optional<QString>;

struct Record
{
    qint64 line = 0; // the physical line of the file it starts on, from 1
    std::vector<Field> fields = {};
    QString error = {}; // why it is broken; empty when it was read whole
};

// Reads records one after the other from a device opened for reading. A byte-order mark at
// the start is skipped; records end at CR LF, LF or CR. A broken record (a NUL character in
// a field breaks one too) is still returned, with its error and the fields as far as they
// could be told apart, and reading goes on with the next one.
class Reader
{
public:
    explicit Reader(QIODevice &device);

    // False at the end of the file.
    bool next(Record &record);
    // How far into the file the reading has got, in bytes.
    qint64 position() const { return consumed_; }

private:
    int peek();
    int take();
    bool atRecordEnd(int c);
    void append(Record &record, char c);
    void endField(Record &record, bool quoted);
    void readQuoted(Record &record);
    void readUnquoted(Record &record, bool afterQuote);

    QIODevice &device_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    qint64 consumed_ = 0;
    qint64 line_ = 1;
    QByteArray field_;
};

} // namespace csv
