// mdbtools' header includes glib inside its extern "C" block, so glib comes first, and both
// before Qt so that no Qt macro reaches them.
#include "jetreader.h"

#include "jetvalues.h"
#include "platform/db/dberror.h"

#include <QFileInfo>
#include <QSet>
#include <glib.h>
#include <mdbtools.h>
#include <memory>
#include <vector>

namespace jet {
namespace {

// Large enough for any text column (255 characters as UTF-8); memos are read apart.
constexpr size_t BindSize = 64 * 1024;
constexpr int RowOffsetMask = 0x1fff; // row start offsets carry flags in their high bits

// The first four bytes of a memo's header: its length in the low 30 bits, and whether it is
// stored inline in the row or on one long-value page; neither means a chain of pages.
constexpr quint32 MemoInline = 0x80000000;
constexpr quint32 MemoOnePage = 0x40000000;
constexpr quint32 MemoLengthMask = 0x3fffffff;
constexpr quint32 MemoFlagsMask = 0xff000000;

struct TableDeleter
{
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, TableDeleter>;

struct GFreeDeleter
{
    void operator()(char *text) const { g_free(text); }
};

[[noreturn]] void unreadable(const QString &what)
{
    throw db::DbError(db::UnrecognizedFormat, what);
}

MdbColumn *column(MdbTableDef *table, unsigned int i)
{
    return static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
}

// Whether a row's bytes reach past the end of a cut file: libmdb reads the last page's missing
// bytes as zeros.
bool beyondEnd(MdbHandle *mdb, qint64 fileSize, quint32 page, int start, size_t length)
{
    return qint64(page) * qint64(mdb->fmt->pg_size) + start + qint64(length) > fileSize;
}

// The bytes of one long-value row given by its page and row number, or false when that row
// cannot be read whole (a page beyond the file's end, a row pointer out of the page).
bool longValueRow(MdbHandle *mdb, qint64 fileSize, quint32 pageRow, QByteArray &bytes)
{
    void *page = nullptr;
    int start = 0;
    size_t length = 0;
    if (mdb_find_pg_row(mdb, int(pageRow), &page, &start, &length) != 0 ||
        beyondEnd(mdb, fileSize, pageRow >> 8, start, length))
        return false;
    bytes = QByteArray(static_cast<const char *>(page) + start, qsizetype(length));
    return true;
}

struct Memo
{
    QByteArray bytes;
    QString damage;
};

// A memo's stored bytes, following its chain of long-value rows ourselves: libmdb follows a
// chain that points back into itself for ever, and returns an empty text for a page it
// cannot read. Whatever does not add up to the declared length is damage.
Memo memoBytes(MdbHandle *mdb, qint64 fileSize, int start, size_t size)
{
    if (size < MDB_MEMO_OVERHEAD)
        return {{}, QStringLiteral("its header is cut short")};
    const auto *field = reinterpret_cast<const char *>(mdb->pg_buf) + start;
    const auto header = quint32(mdb_get_int32(mdb->pg_buf, start));
    const quint32 declared = header & MemoLengthMask;
    const auto firstRow = quint32(mdb_get_int32(mdb->pg_buf, start + 4));
    Memo memo;
    if (header & MemoInline) {
        memo.bytes = QByteArray(field + MDB_MEMO_OVERHEAD, qsizetype(size - MDB_MEMO_OVERHEAD));
    } else if (header & MemoOnePage) {
        if (!longValueRow(mdb, fileSize, firstRow, memo.bytes))
            memo.damage = QStringLiteral("its long-value page cannot be read");
    } else if ((header & MemoFlagsMask) == 0) {
        QSet<quint32> visited;
        for (quint32 next = firstRow; next != 0 && memo.damage.isEmpty();) {
            QByteArray part;
            if (visited.contains(next))
                memo.damage = QStringLiteral("its chain of long-value pages loops");
            else if (!longValueRow(mdb, fileSize, next, part) || part.size() < 4)
                memo.damage = QStringLiteral("a long-value page of it cannot be read");
            else if (memo.bytes.size() + part.size() - 4 > qsizetype(declared))
                memo.damage = QStringLiteral("its long-value pages hold more than it declares");
            else {
                visited.insert(next);
                memo.bytes += part.mid(4);
                next = quint32(mdb_get_int32(part.data(), 0));
            }
        }
    } else {
        return {{}, QStringLiteral("its header is unreadable")};
    }
    if (memo.damage.isEmpty() && memo.bytes.size() != qsizetype(declared))
        memo.damage =
            QStringLiteral("%1 of its %2 bytes can be read").arg(memo.bytes.size()).arg(declared);
    return memo;
}

QString decodedText(MdbHandle *mdb, const QByteArray &stored)
{
    // At most three bytes of UTF-8 for each stored byte, whatever the encoding.
    std::vector<char> text(size_t(stored.size()) * 3 + 1);
    const int length =
        mdb_unicode2ascii(mdb, stored.constData(), size_t(stored.size()), text.data(), text.size());
    return QString::fromUtf8(text.data(), qsizetype(std::min(size_t(length), strlen(text.data()))));
}

} // namespace

struct JetReader::File
{
    MdbHandle *mdb = nullptr;
    qint64 size = 0;
    ~File()
    {
        if (mdb)
            mdb_close(mdb);
    }

    TablePtr table(const QString &name) const
    {
        const QByteArray wanted = name.toUtf8();
        for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type != MDB_TABLE || wanted != entry->object_name)
                continue;
            TablePtr table(mdb_read_table(entry));
            if (!table || !mdb_read_columns(table.get()))
                unreadable(QStringLiteral("table %1 cannot be read").arg(name));
            return table;
        }
        throw db::DbError(db::TableNotFound, QStringLiteral("no table %1").arg(name));
    }

    qint64 pageSize() const { return qint64(mdb->fmt->pg_size); }

    QVariant value(MdbTableDef *def, const MdbField &field, QList<DamagedValue> &damaged) const
    {
        MdbColumn *col = column(def, field.colnum);
        if (col->col_type == MDB_BOOL)
            return !field.is_null; // a yes/no value lives in the null mask
        if (field.is_null)
            return {};
        if (col->col_type == MDB_MEMO) {
            const Memo memo = memoBytes(mdb, size, field.start, size_t(field.siz));
            if (!memo.damage.isEmpty())
                damaged.append({field.colnum, memo.damage});
            return decodedText(mdb, memo.bytes);
        }
        if (col->col_type == MDB_TEXT) {
            const std::unique_ptr<char, GFreeDeleter> text(
                mdb_col_to_string(mdb, mdb->pg_buf, field.start, col->col_type, field.siz));
            return QString::fromUtf8(text.get());
        }
        if (!jetTypeHoldsText(col->col_type))
            return noText(col, field, damaged);
        return fixedValue(col, field, damaged);
    }

    // A Binary or OLE Object value is named rather than passed on as a guess (a Binary path
    // as its first letter) or as NULL; an empty one holds nothing to lose.
    static QVariant noText(const MdbColumn *col, const MdbField &field,
                           QList<DamagedValue> &damaged)
    {
        if (field.siz == 0)
            return QStringLiteral("");
        damaged.append(
            {field.colnum, QStringLiteral("the column is declared %1, which holds no text")
                               .arg(jetTypeName(col->col_type))});
        return {};
    }

    // A number, date or Replication ID as the text that says it. libmdb keeps a Decimal's
    // digits after the point in col_prec (and its precision in col_scale), as mdb-export
    // and mdb-schema read them.
    QVariant fixedValue(const MdbColumn *col, const MdbField &field,
                        QList<DamagedValue> &damaged) const
    {
        std::optional<QString> text;
        if (field.start >= 0 && field.siz >= 0 && field.start + field.siz <= pageSize())
            text = jetFixedValueText(
                col->col_type, QByteArrayView(mdb->pg_buf + field.start, field.siz), col->col_prec);
        if (!text) {
            damaged.append({field.colnum, QStringLiteral("its %1 bytes are no %2 value")
                                              .arg(field.siz)
                                              .arg(jetTypeName(col->col_type))});
            return {};
        }
        return *text;
    }
};

JetReader::JetReader(const QString &path) : file_(std::make_unique<File>())
{
    if (!QFileInfo(path).isFile())
        throw db::DbError(db::FileNotFound, QStringLiteral("%1 not found").arg(path));
    file_->size = QFileInfo(path).size();
    file_->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!file_->mdb || !mdb_read_catalog(file_->mdb, MDB_ANY))
        unreadable(QStringLiteral("%1 is not an Access/Jet database that can be read").arg(path));
    mdb_set_bind_size(file_->mdb, BindSize);
}

JetReader::~JetReader() = default;

QString JetReader::formatName() const
{
    switch (file_->mdb->f->jet_version) {
    case MDB_VER_JET3:
        return QStringLiteral("JET3");
    case MDB_VER_JET4:
        return QStringLiteral("JET4");
    default:
        return QStringLiteral("ACE%1").arg(file_->mdb->f->jet_version);
    }
}

QStringList JetReader::tableNames() const
{
    QStringList names;
    for (unsigned int i = 0; i < file_->mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(file_->mdb->catalog, i));
        if (mdb_is_user_table(entry))
            names << QString::fromUtf8(entry->object_name);
    }
    return names;
}

qint64 JetReader::missingBytes() const
{
    const qint64 rest = file_->size % file_->pageSize();
    return rest == 0 ? 0 : file_->pageSize() - rest;
}

QStringList JetReader::columnNames(const QString &table) const
{
    QStringList names;
    for (const JetColumn &column : header(table).columns)
        names << column.name;
    return names;
}

JetTableHeader JetReader::header(const QString &table) const
{
    const TablePtr def = file_->table(table);
    JetTableHeader header;
    header.rowCount = def->num_rows;
    for (unsigned int i = 0; i < def->num_cols; ++i) {
        const MdbColumn *col = column(def.get(), i);
        header.columns.append({QString::fromUtf8(col->name), jetTypeName(col->col_type),
                               jetTypeHoldsText(col->col_type)});
    }
    return header;
}

qint64 JetReader::rowCount(const QString &table) const
{
    return file_->table(table)->num_rows;
}

// mdb_fetch_row finds the next live row; the row parser then gives its null mask, which the
// bound values alone do not (NULL and "" both bind as an empty text).
qint64 JetReader::readRows(const QString &table, const JetRowHandler &onRow) const
{
    const TablePtr def = file_->table(table);
    MdbHandle *mdb = file_->mdb;
    const unsigned int columns = def->num_cols;
    std::vector<MdbField> fields(columns);
    QVariantList row;
    QList<DamagedValue> damaged;
    qint64 read = 0;
    mdb_rewind_table(def.get());
    while (mdb_fetch_row(def.get())) {
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, int(def->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(def.get(), start & RowOffsetMask, size, fields.data()) < 0)
            unreadable(
                QStringLiteral("row %1 of table %2 cannot be read").arg(read + 1).arg(table));
        row.fill(QVariant(), qsizetype(columns));
        damaged.clear();
        if (beyondEnd(mdb, file_->size, def->cur_phys_pg, start & RowOffsetMask, size))
            damaged.append({-1, QStringLiteral("the file's end cuts it off")});
        for (unsigned int i = 0; i < columns; ++i) {
            if (fields[i].colnum < 0 || unsigned(fields[i].colnum) >= columns)
                unreadable(
                    QStringLiteral("row %1 of table %2 cannot be read").arg(read + 1).arg(table));
            row[fields[i].colnum] = file_->value(def.get(), fields[i], damaged);
        }
        onRow(row, damaged);
        ++read;
    }
    return read;
}

} // namespace jet
