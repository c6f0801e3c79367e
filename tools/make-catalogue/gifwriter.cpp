#include "gifwriter.h"

#include <QFile>
#include <QImage>

namespace {

// Packs variable-width codes into the byte stream GIF expects, least significant bit first.
class CodeWriter
{
public:
    void put(int code, int width)
    {
        buffer_ |= quint32(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes_.append(char(buffer_ & 0xFF));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    QByteArray finish()
    {
        if (bits_ > 0)
            bytes_.append(char(buffer_ & 0xFF));
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 buffer_ = 0;
    int bits_ = 0;
};

void appendLe16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Uncompressed LZW: every pixel is a literal code, and a clear code before the table would
// grow keeps the code width at 9 bits. Valid for every decoder, just not small.
QByteArray imageData(const QImage &indexed)
{
    constexpr int ClearCode = 256, EndCode = 257, Width = 9, LiteralsPerClear = 254;
    CodeWriter writer;
    int sinceClear = 0;
    writer.put(ClearCode, Width);
    for (int y = 0; y < indexed.height(); ++y) {
        const uchar *line = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width(); ++x) {
            if (sinceClear == LiteralsPerClear) {
                writer.put(ClearCode, Width);
                sinceClear = 0;
            }
            writer.put(line[x], Width);
            ++sinceClear;
        }
    }
    writer.put(EndCode, Width);
    return writer.finish();
}

} // namespace

bool writeGif(const QImage &image, const QString &path)
{
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    QVector<QRgb> palette = indexed.colorTable();
    palette.resize(256, qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    appendLe16(out, indexed.width());
    appendLe16(out, indexed.height());
    out.append(char(0xF7)); // global colour table of 256 entries
    out.append('\0');
    out.append('\0');
    for (const QRgb colour : palette) {
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(',');
    appendLe16(out, 0);
    appendLe16(out, 0);
    appendLe16(out, indexed.width());
    appendLe16(out, indexed.height());
    out.append('\0');
    out.append(char(8)); // minimum code size
    const QByteArray data = imageData(indexed);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append('\0');
    out.append(';');

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}
