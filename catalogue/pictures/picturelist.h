#pragma once

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QProgressBar;

namespace catalogue {

// One listed entry whose picture file exists; text fields are empty for a Null column.
struct ThumbEntry
{
    QString Airline;
    QString Registration;
    QString Type;
    QString PicLoc; // trimmed
    QString Caption;
};

// The pictures of the whole table in table order, whatever the main window shows. Its size
// is the count; one past the end plays the part of the "END" marker.
using PictureList = std::vector<ThumbEntry>;

// "Airline - Type - Registration"; a Null airline leaves out its part and separator, a Null
// type or registration reads "unknown".
QString listCaption(const std::optional<QString> &airline, const std::optional<QString> &type,
                    const std::optional<QString> &registration);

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
