#pragma once

class QWidget;

namespace catalogue {

class CatalogueSession;
class CatalogueView;

// The steps around the CSV windows: choosing the file, then after an import showing the
// whole catalogue with the new entries.
class CsvTransfer
{
public:
    CsvTransfer(CatalogueSession &session, CatalogueView &view);

    // Writes the entries the grid shows, in its order, to a file the user names; the save
    // step also offers the byte-order mark that spreadsheet programs look for, and protects
    // cells a spreadsheet would run as formulas unless the user says otherwise.
    void exportShown(QWidget *parent);
    // Imports a file the user chooses, through the import window.
    void importFile(QWidget *parent);

private:
    CatalogueSession &session_;
    CatalogueView &view_;
};

} // namespace catalogue
