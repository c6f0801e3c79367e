#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

class QProgressBar;

namespace catalogue {

// One listed entry whose picture file exists; text fields are empty for a Null column.
struct ThumbEntry
{
    QString Airline;
    QString Registration;
    QString Type;
    QString PicLoc; // trimmed
    // The caption tells a Null column from an empty one.
    bool airlineNull = false;
    bool typeNull = false;
    bool registrationNull = false;
    qint64 rowId = 0; // the entry's row, so it is found again whatever entries are alike

    // "Airline - Type - Registration"; a Null airline leaves out its part and separator, a
    // Null type or registration reads "unknown". Made when asked: kept for every picture of
    // a large catalogue, captions were almost half the list's memory.
    QString Caption() const;
};

// The pictures of the whole table in table order, whatever the main window shows. Its size
// is the count; one past the end plays the part of the "END" marker. Grown in blocks, so a
// large list is neither copied as it grows nor cut to size at the end.
using PictureList = std::deque<ThumbEntry>;

// Reads the list through a connection of its own to the catalogue in the program directory.
// progress gets percentages; when cancelled() turns true the read stops and gives what it has.
PictureList FillPictureList(const std::function<void(int)> &progress = {},
                            const std::function<bool()> &cancelled = {});

// Builds the list on the thread pool, its progress shown on a bar that hides when done.
// Deleting the builder, or cancel(), drops the result; a failure is reported to the user.
class PictureListBuilder : public QObject
{
    Q_OBJECT

public:
    explicit PictureListBuilder(QObject *parent = nullptr);
    ~PictureListBuilder() override;

    // The bar a window shows the building on: ListProgress, hidden until a build starts.
    static QProgressBar *makeProgressBar();

    void start(QProgressBar *bar);
    void cancel();

signals:
    void finished(std::shared_ptr<const catalogue::PictureList> list);

private:
    void deliver(std::shared_ptr<const PictureList> list, std::exception_ptr error);

    struct Run;
    QProgressBar *bar_ = nullptr;
    std::shared_ptr<Run> run_;
};

} // namespace catalogue
