// mdbtools' header includes glib inside its extern "C" block, so glib comes first, and both
// before Qt so that no Qt macro reaches them.
#include "jetreader.h"

#include "dberror.h"

#include <QFileInfo>
#include <glib.h>
#include <mdbtools.h>
#include <memory>
#include <vector>

namespace db {
namespace {

// Large enough for any memo Access lets a user type (65,535 characters as UTF-8); a longer
// value is refused rather than cut, as libmdb would cut it silently at its bind size.
constexpr size_t BindSize = 1024 * 1024;
constexpr int RowOffsetMask = 0x1fff; // row start offsets carry flags in their high bits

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
    throw DbError(UnrecognizedFormat, what);
}

MdbColumn *column(MdbTableDef *table, unsigned int i)
{
    return static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
}

} // namespace

struct JetReader::File
{
    MdbHandle *mdb = nullptr;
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
        throw DbError(TableNotFound, QStringLiteral("no table %1").arg(name));
    }
};

JetReader::JetReader(const QString &path) : file_(std::make_unique<File>())
{
    if (!QFileInfo(path).isFile())
        throw DbError(FileNotFound, QStringLiteral("%1 not found").arg(path));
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

QStringList JetReader::columnNames(const QString &table) const
{
    const TablePtr def = file_->table(table);
    QStringList names;
    for (unsigned int i = 0; i < def->num_cols; ++i)
        names << QString::fromUtf8(column(def.get(), i)->name);
    return names;
}

qint64 JetReader::rowCount(const QString &table) const
{
    return file_->table(table)->num_rows;
}

// mdb_fetch_row finds the next live row; the row parser then gives its null mask, which the
// bound values alone do not (NULL and "" both bind as an empty text).
qint64 JetReader::readRows(const QString &table,
                           const std::function<void(const QVariantList &row)> &onRow) const
{
    const TablePtr def = file_->table(table);
    MdbHandle *mdb = file_->mdb;
    const unsigned int columns = def->num_cols;
    std::vector<MdbField> fields(columns);
    QVariantList row;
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
        for (unsigned int i = 0; i < columns; ++i) {
            const MdbField &field = fields[i];
            MdbColumn *col = column(def.get(), field.colnum);
            if (col->col_type == MDB_BOOL) {
                row[field.colnum] = !field.is_null; // a yes/no value lives in the null mask
                continue;
            }
            if (field.is_null || col->col_type == MDB_OLE)
                continue;
            const std::unique_ptr<char, GFreeDeleter> text(
                mdb_col_to_string(mdb, mdb->pg_buf, field.start, col->col_type, field.siz));
            const size_t length = text ? strlen(text.get()) : 0;
            if (length + 1 >= BindSize)
                unreadable(QStringLiteral("a value in column %1 of table %2 is too long")
                               .arg(QString::fromUtf8(col->name), table));
            row[field.colnum] = QString::fromUtf8(text.get(), qsizetype(length));
        }
        onRow(row);
        ++read;
    }
    return read;
}

} // namespace db
