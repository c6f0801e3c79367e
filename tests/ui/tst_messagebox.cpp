// The real message box with a list behind its text.
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

class MessageBoxTest : public QObject
{
    Q_OBJECT

private slots:
    // Saving the list leaves the message open, as often as the user likes; OK answers it.
    void savingTheDetailsKeepsTheMessageOpen()
    {
        QList<QStringList> saved;
        const ui::Message message{.text = QStringLiteral("2 missed"),
                                  .title = QStringLiteral("Error"),
                                  .icon = ui::MessageIcon::Critical,
                                  .details = {QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg")},
                                  .saveDetails =
                                      [&](QWidget *parent, const QStringList &lines) {
                                          QVERIFY(qobject_cast<QMessageBox *>(parent));
                                          saved << lines;
                                      },
                                  .saveCaption = QStringLiteral("&Save List...")};
        QString detailed;
        bool stayedOpen = false;
        QTimer::singleShot(0, this, [&] {
            // A failed check leaves the box open: it is closed, so the test ends, not hangs.
            const auto closeOnFailure = qScopeGuard([] {
                if (QWidget *open = QApplication::activeModalWidget())
                    open->close();
            });
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            detailed = box->detailedText();
            QPushButton *save = nullptr;
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == QLatin1String("&Save List..."))
                    save = qobject_cast<QPushButton *>(button);
            }
            QVERIFY(save);
            save->click();
            save->click();
            stayedOpen = box->isVisible();
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(ui::MessageBoxes::show(nullptr, message), ui::MessageAnswer::Ok);
        QCOMPARE(detailed, QStringLiteral("/a.jpg\n/b.jpg"));
        QVERIFY(stayedOpen);
        QCOMPARE(saved, (QList<QStringList>{message.details, message.details}));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "tst_messagebox.moc"
