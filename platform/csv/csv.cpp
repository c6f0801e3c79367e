#include "csv.h"

#include <QIODevice>
#include <QStringDecoder>

namespace csv {
namespace {

constexpr qint64 ReadChunk = 1 << 16;

// Comparing bytes is enough: every byte of a multi-byte UTF-8 character is 0x80 or above, so none
// looks like these four.
bool needsQuotes(QByteArrayView utf8)
{
    for (const char c : utf8) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}

constexpr char Apostrophe = '\'';

bool needsProtection(QByteArrayView utf8)
{
    return !utf8.isEmpty() && QByteArrayView("=+-@\t\r'").contains(utf8.front());
}

} // namespace

void appendField(QByteArray &record, QByteArrayView utf8, bool isNull, Formulas formulas)
{
    if (isNull)
        return;
    if (formulas == Formulas::Protected && needsProtection(utf8)) {
        QByteArray guarded;
        guarded.reserve(utf8.size() + 1);
        guarded.append(Apostrophe).append(utf8);
        appendField(record, guarded);
        return;
    }
    // An empty text is quoted, so that it reads back as empty rather than null.
    if (!utf8.isEmpty() && !needsQuotes(utf8)) {
        record.append(utf8);
        return;
    }
    record.append('"');
    for (const char c : utf8) {
        if (c == '"')
            record.append('"');
        record.append(c);
    }
    record.append('"');
}

void unprotect(QString &field)
{
    if (field.startsWith(QLatin1Char(Apostrophe)))
        field.remove(0, 1);
}

Reader::Reader(QIODevice &device) : device_(device)
{
    if (device_.peek(ByteOrderMark.size()) == ByteOrderMark) {
        device_.skip(ByteOrderMark.size());
        consumed_ = ByteOrderMark.size();
    }
}

// The next byte without taking it; -1 at the end of the file.
int Reader::peek()
{
    if (at_ == buffer_.size()) {
        buffer_ = device_.read(ReadChunk);
        at_ = 0;
        if (buffer_.isEmpty())
            return -1;
    }
    // Without the unsigned cast a byte such as 0xC3 could come out negative and pass for the end.
    return static_cast<unsigned char>(buffer_.at(at_));
}

int Reader::take()
{
    const int c = peek();
    if (c >= 0) {
        ++at_;
        ++consumed_;
    }
    return c;
}

// Takes the line end c begins (CR LF, LF or CR) and counts the line; false for any other c.
bool Reader::atRecordEnd(int c)
{
    if (c == '\r') {
        if (peek() == '\n')
            take();
    } else if (c != '\n') {
        return false;
    }
    ++line_;
    return true;
}

// A NUL would end the text in most programs that read it back, so its record is refused.
void Reader::append(Record &record, char c)
{
    if (c == '\0' && record.error.isEmpty())
        record.error = QStringLiteral("a NUL character stands in a field on line %1").arg(line_);
    field_.append(c);
}

void Reader::endField(Record &record, bool quoted)
{
    if (!quoted && field_.isEmpty()) {
        record.fields.emplace_back();
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString does the decoding, so hasError() means something only after this
    // line.
    QString text = decoder.decode(field_);
    if (decoder.hasError() && record.error.isEmpty())
        record.error = QStringLiteral("the text is not UTF-8");
    record.fields.emplace_back(std::move(text));
    field_.clear();
}

bool Reader::next(Record &record)
{
    record = Record{};
    if (peek() < 0)
        return false;
    record.line = line_;
    for (;;) {
        field_.clear();
        if (peek() == '"') {
            take();
            readQuoted(record);
        } else {
            readUnquoted(record, false);
        }
        const int c = take();
        // After "a," the loop goes round once more and adds a null field; a line end closing the
        // last record adds no further record.
        if (c < 0 || atRecordEnd(c))
            return true;
        // c is the comma before the next field
    }
}

void Reader::readQuoted(Record &record)
{
    for (;;) {
        const int c = take();
        if (c < 0) {
            record.error =
                QStringLiteral("a quote opened on line %1 is never closed").arg(record.line);
            endField(record, true);
            return;
        }
        if (c == '"') {
            if (peek() == '"') {
                take();
                field_.append('"');
                continue;
            }
            const int after = peek();
            if (after < 0 || after == ',' || after == '\r' || after == '\n') {
                endField(record, true);
                return;
            }
            if (record.error.isEmpty())
                record.error = QStringLiteral("text follows a closing quote on line %1").arg(line_);
            readUnquoted(record, true);
            return;
        }
        if (c == '\n' || (c == '\r' && peek() != '\n'))
            ++line_;
        append(record, char(c));
    }
}

// Up to the next comma or line end, which are left for the caller.
void Reader::readUnquoted(Record &record, bool afterQuote)
{
    for (int c = peek(); c >= 0 && c != ',' && c != '\r' && c != '\n'; c = peek()) {
        if (c == '"' && record.error.isEmpty())
            record.error = QStringLiteral("a quote stands inside a field without quotes on line %1")
                               .arg(line_);
        append(record, char(take()));
    }
    endField(record, afterQuote);
}

} // namespace csv
