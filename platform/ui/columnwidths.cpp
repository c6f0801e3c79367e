/*
 * Remembers the column widths a user sets and puts them back after the columns are fitted to their
 * contents. Widths are stored in the window places file; when that has no name, nothing is read or
 * saved.
 */
#include "columnwidths.h"

#include "windowplaces.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSettings>

namespace ui {
namespace {

// Wider than any screen, or not a width at all: a damaged file.
bool plausibleWidth(int width)
{
    return width > 0 && width < 10000;
}

} // namespace

ColumnWidths::ColumnWidths(QHeaderView &header, const QString &key)
    : QObject(&header), header_(header), key_(key)
{
    connect(&header, &QHeaderView::sectionResized, this,
            [this](int section, int, int width) { keep(section, width); });
}

QString ColumnWidths::settingOf(int section) const
{
    // Stored by caption, not position, so a width follows its column when the order changes. A
    // column without a caption is not stored.
    const QString caption =
        header_.model() ? header_.model()->headerData(section, header_.orientation()).toString()
                        : QString();
    return caption.isEmpty() ? QString() : QStringLiteral("ColumnWidths-%1/%2").arg(key_, caption);
}

void ColumnWidths::fitKeepingWidths(const std::function<void()> &fit)
{
    // Covers the fit and the resizing below, since both emit sectionResized and would otherwise
    // reach keep() as if the user had dragged. The old value returns on every way out.
    const QScopedValueRollback<bool> fitting(fitting_, true);
    fit();
    if (WindowPlaces::file().isEmpty())
        return;
    const QSettings settings(WindowPlaces::file(), QSettings::IniFormat);
    for (int section = 0; section < header_.count(); ++section) {
        const QString setting = settingOf(section);
        // A missing or unreadable entry gives 0, which plausibleWidth refuses, so the fitted width
        // stays.
        const int width = setting.isEmpty() ? 0 : settings.value(setting).toInt();
        if (plausibleWidth(width) && !header_.isSectionHidden(section))
            header_.resizeSection(section, width);
    }
}

// Only the user's own resizing is kept: widths fitted to the rows change with every search.
void ColumnWidths::keep(int section, int width)
{
    const QString setting = settingOf(section);
    if (fitting_ || WindowPlaces::file().isEmpty() || setting.isEmpty() || !plausibleWidth(width) ||
        header_.isSectionHidden(section))
        return;
    QSettings settings(WindowPlaces::file(), QSettings::IniFormat);
    settings.setValue(setting, width);
}

} // namespace ui
