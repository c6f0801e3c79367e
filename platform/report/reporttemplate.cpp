/*
 * Turns a template's text into a ReportTemplate. load reads the file and passes it to parse, which
 * splits off the first word of each line as the key and lets applyLine store the rest. The first
 * bad line ends the parse with a ReportError built by LineReader, whose line number parse advances
 * before it looks at a line, so comments and blank lines count too.
 */
#include "reporttemplate.h"

#include "reporterror.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace report {

namespace {

struct LineReader
{
    QString fileName;
    int number = 0;

    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(BadTemplate,
                          QStringLiteral("%1, line %2: %3").arg(fileName).arg(number).arg(what));
    }

    int positive(const QString &text, int maximum) const
    {
        bool ok = false;
        const int value = text.toInt(&ok);
        // toInt also clears ok for numbers that overflow an int. fail() throws, so only values
        // within the range are returned.
        if (!ok || value < 1 || value > maximum)
            fail(QStringLiteral("expected a number from 1 to %1, found \"%2\"")
                     .arg(maximum)
                     .arg(text));
        return value;
    }
};

// ASCII only, and not starting with a digit; empty text is not a name.
bool isName(const QString &text)
{
    static const QRegularExpression Name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return Name.match(text).hasMatch();
}

void applyLine(ReportTemplate &result, const QString &key, const QString &rest,
               const LineReader &reader)
{
    const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto requireName = [&](const QString &name) {
        if (!isName(name))
            reader.fail(QStringLiteral("\"%1\" is not a name").arg(name));
        return name;
    };
    if (key == QLatin1String("table") && words.size() == 1) {
        result.table = requireName(words[0]);
    } else if (key == QLatin1String("order") && !rest.isEmpty()) {
        // Empty parts are kept, so "Airline,,Country" fails on the missing name. A second order
        // line adds to the first, while a second table line replaces it.
        for (const QString &name : rest.split(QLatin1Char(',')))
            result.order << requireName(name.trimmed());
    } else if (key == QLatin1String("orientation") && words.size() == 1 &&
               (words[0] == QLatin1String("portrait") || words[0] == QLatin1String("landscape"))) {
        result.orientation =
            words[0] == QLatin1String("portrait") ? QPageLayout::Portrait : QPageLayout::Landscape;
    } else if (key == QLatin1String("fontsize") && words.size() == 1) {
        result.fontSize = reader.positive(words[0], 72);
    } else if (key == QLatin1String("column") && words.size() >= 3) {
        // "25 Airline Airline heading" gives width 25, field Airline and caption "Airline
        // heading". Runs of spaces in a caption shrink to one, because it is joined from words.
        result.fields.push_back({requireName(words[1]), words.mid(2).join(QLatin1Char(' ')),
                                 reader.positive(words[0], 100)});
    } else if (key == QLatin1String("label") && words.size() >= 2) {
        // Width 0 marks a label; a column cannot have it, as positive() starts at 1.
        result.fields.push_back({requireName(words[0]), words.mid(1).join(QLatin1Char(' ')), 0});
        result.block = true;
    } else {
        reader.fail(QStringLiteral("cannot read \"%1 %2\"").arg(key, rest));
    }
    // Checked after every line, so the error names the line that first mixes the two kinds,
    // whichever came first.
    const auto isColumn = [](const TemplateField &f) { return f.width != 0; };
    if (result.block && std::any_of(result.fields.begin(), result.fields.end(), isColumn))
        reader.fail(QStringLiteral("columns and labels cannot be mixed"));
}

} // namespace

QStringList ReportTemplate::fieldNames() const
{
    QStringList names;
    for (const TemplateField &f : fields)
        names << f.field;
    return names;
}

ReportTemplate ReportTemplate::load(const QString &path)
{
    QFile file(path);
    // isFile() turns away directories. A file that exists but cannot be opened is also reported as
    // not found.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ReportError(TemplateNotFound, QStringLiteral("Template %1 not found").arg(path));
    return parse(QString::fromUtf8(file.readAll()), path);
}

ReportTemplate ReportTemplate::parse(const QString &text, const QString &fileName)
{
    ReportTemplate result;
    LineReader reader{fileName};
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++reader.number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype gap = line.indexOf(QLatin1Char(' '));
        // Without a space gap is -1 and left(-1) returns the whole line, so the key stands alone
        // and applyLine refuses it. A tab does not separate the key.
        applyLine(result, line.left(gap), gap < 0 ? QString() : line.mid(gap + 1).trimmed(),
                  reader);
    }
    // Only known once all lines are read, so this error carries the number of the last line.
    if (result.table.isEmpty() || result.fields.empty())
        reader.fail(QStringLiteral("a template needs a table and at least one column or label"));
    return result;
}

} // namespace report
